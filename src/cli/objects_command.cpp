// mosaicor-cli objects ADDRESS[:PORT] [--device N] [--network NET --mac MAC] [--ede OUT.csv]
// [--json] [--local ...] [--timeout S] [--bbmd ADDRESS[:PORT] [--ttl S]]: finds the device
// (cli/device_route.h: at ADDRESS or behind the router there) and reads its object list and
// each object's name, description, units and whether its present value is commandable, within
// bacnet::objects_time_bound (registered with the BBMD of --bbmd meanwhile). Exit 0 when the
// list was read, 4 when the device (or the BBMD) does not answer (or not in time), 6 when it
// refuses the list or answers with nothing usable (or the BBMD refuses the registration), 1 on
// a local error. With --mstp PORT --own-mac OWN --mac-of-device N in place of ADDRESS: the
// device at MAC N of the MS/TP trunk on that serial port.
#include <functional>
#include <iostream>
#include <memory>

#include "core/bacnet/discovery.h"
#include "core/bacnet/object_list.h"
#include "core/bacnet/value_text.h"
#include "core/editors/bacnet_table_names.h"
#include "cli/bacnet_network.h"
#include "cli/commands.h"
#include "cli/device_route.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "core/common/clock_text.h"
#include "core/common/json_writer.h"
#include "core/project/ede_writer.h"

namespace mosaicor::cli {
namespace {

struct ObjectsOptions {
  std::string address;
  Route_Options route;
  std::string ede;
  bool json = false;
  Network_Options network;
};

std::string object_json(const bacnet::Object_Info& x) {
  return Json_Object()
      .add_number("type", x.id.type)
      .add_number("instance", x.id.instance)
      .add_string("name", x.name)
      .add_string("description", x.description)
      .add("units", x.units ? std::to_string(*x.units) : "null")
      .add_bool("commandable", x.commandable)
      .line();
}

int run_objects(const ObjectsOptions& o) {
  const auto to = device_endpoint(o.address, o.network.mstp, o.route.device.has_value());
  if (!to) return std::cerr << to.error() << "\n", kExitFailed;
  const auto route = route_of(o.route);
  if (!route) return std::cerr << route.error() << "\n", kExitFailed;
  Network_Port port;
  if (const auto failed = port.open(o.network)) return *failed;
  bacnet::Client client(port.link(), client_options(o.network));

  bacnet::Device_Address address{*to, *route};
  std::uint32_t instance = 0;
  // A device that was not asked for its I-Am may have a small APDU: batches stay small.
  std::uint32_t max_apdu = 480;
  const auto wait = std::chrono::milliseconds(static_cast<long>(o.network.timeout_seconds * 1000));
  if (const auto found = locate_device(client, *to, o.route, *route, wait)) {
    address = found->address;
    instance = found->i_am.device_instance;
    max_apdu = found->i_am.max_apdu;
  } else if (o.route.device && mstp::mac_of(*to) != mstp::kBroadcastMac) {
    // A device that does not answer Who-Is is read where it was told to be.
    instance = *o.route.device;
  } else {
    return std::cerr << "no device answered at " << station_text(address) << "\n", kExitNoAnswer;
  }

  const bacnet::Device_Objects read = [&] {
    Progress_Line list_progress("reading object list");
    Progress_Line details_progress("reading objects");
    return bacnet::read_device_objects(client, address, instance, max_apdu, std::ref(list_progress),
                                       std::ref(details_progress));
  }();
  const bacnet::Object_List_Read& list = read.list;
  if (list.outcome != bacnet::Outcome::Ack) {
    std::cerr << "device " << instance << ": the object list could not be read: "
              << bacnet::outcome_text(list.outcome, list.error, list.reason, list.message) << "\n";
    return list.outcome == bacnet::Outcome::No_Answer ? kExitNoAnswer
           : list.outcome == bacnet::Outcome::Send_Failed ? kExitFailed
                                                          : kExitDeviceError;
  }
  if (read.stopped) {
    std::cerr << "device " << instance << ": the objects could not be read: " << *read.stopped << "\n";
    return kExitNoAnswer;
  }
  const std::vector<bacnet::Object_Info>& infos = read.objects;

  if (o.ede == kStandardOutput) {
    // The EDE file alone on standard output.
  } else if (o.json) {
    std::vector<std::string> items;
    for (const bacnet::Object_Info& x : infos) items.push_back(object_json(x));
    std::cout << Json_Object().add_number("device", instance).add("objects", json_array_block(items, 0, 1)).line()
              << "\n";
  } else {
    std::cout << "device " << instance << ": " << infos.size() << " objects\n";
    for (const auto& x : infos) {
      std::cout << bacnet::object_type_text(x.id.type) << " " << x.id.instance << "\t" << printable(x.name)
                << "\t" << printable(x.description) << "\t" << (x.units ? "units " + std::to_string(*x.units) : "") << "\t"
                << (x.commandable ? "commandable" : "") << "\n";
    }
  }
  if (!o.ede.empty()) {
    if (Status s = write_output(o.ede, ede_text(instance, infos, iso8601_local_now())); !s)
      return std::cerr << s.error() << "\n", kExitFailed;
    if (o.ede != kStandardOutput) std::cerr << "EDE file written: " << o.ede << "\n";
    if (address.routed)
      std::cerr << "the device is behind a router: import-ede --address " << address.ip.host_text() << " --network "
                << address.routed->network << " --mac " << address.mac_text() << " routes its rows\n";
  }
  return kExitOk;
}

}  // namespace

void add_objects_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("objects", "Read the object list of a BACnet/IP device");
  cmd->footer(exit_code_help({{kExitOk, "the object list was read"}, {kExitFailed, "a local error: a bad address, the port in use, the EDE file cannot be written"}, {kExitNoAnswer, "the device (or the BBMD of --bbmd) does not answer"}, {kExitDeviceError, "the device refused the object list, or the BBMD the registration"}}));
  auto o = std::make_shared<ObjectsOptions>();
  // Required unless --mstp with --mac-of-device names the device (device_endpoint says so).
  cmd->add_option("ADDRESS", o->address, "The device, ADDRESS[:PORT]");
  add_route_options(*cmd, o->route, "Device instance, at ADDRESS or behind the router there (default: the device at ADDRESS)");
  cmd->add_option("--ede", o->ede, "Also write the objects as an EDE file (- for standard output, in place of the list)");
  cmd->add_flag("--json", o->json, "Print the objects as JSON");
  add_network_options(*cmd, o->network);
  add_in_flight_option(*cmd, o->network);
  add_mstp_options(*cmd, o->network.mstp, "--own-mac", true);
  cmd->callback([o, &exit_code] { exit_code = run_objects(*o); });
}

}  // namespace mosaicor::cli
