// mosaicor-cli read ADDRESS[:PORT] OBJECT-TYPE INSTANCE PROPERTY [--index N] [--device N]
// [--network NET --mac MAC] [--local ...] [--timeout S] [--bbmd ADDRESS[:PORT] [--ttl S]]:
// reads one property (of device N found at ADDRESS or behind the router there, or of the
// device at NET and MAC behind it) and prints its value and data type; a structured value
// (a schedule, a property reference) as its tagged items, one a line; --json the same. Object types and
// properties as the BACnet tables name them, or their numbers. Exit 0 read, 4 no answer (of
// the device or the BBMD), 6 the device answered with an error (class and code printed) or the
// BBMD refused the registration, 1 a local error. With --mstp PORT --own-mac OWN
// --mac-of-device N and no ADDRESS: the device at MAC N of the MS/TP trunk on that port.
#include <iostream>
#include <memory>

#include "cli/bacnet_network.h"
#include "cli/commands.h"
#include "cli/device_route.h"
#include "cli/number_option.h"
#include "core/common/integer_text.h"
#include "core/common/json_writer.h"
#include "core/editors/bacnet_table_names.h"

namespace mosaicor::cli {
namespace {

struct ReadOptions {
  std::string address;
  std::string type;
  std::string instance;
  std::string property;
  std::optional<std::uint32_t> index;
  bool json = false;
  Route_Options route;
  Network_Options network;
};

// Over MS/TP the device is --mac-of-device and ADDRESS is left out: the words given fill
// ADDRESS, OBJECT-TYPE and INSTANCE, and move up one here.
ReadOptions without_address(ReadOptions o) {
  if (o.network.mstp.used() && o.property.empty()) {
    o.property = std::move(o.instance);
    o.instance = std::move(o.type);
    o.type = std::move(o.address);
    o.address.clear();
  }
  return o;
}

int run_read(const ReadOptions& given) {
  const ReadOptions o = without_address(given);
  if (o.property.empty()) return std::cerr << "give ADDRESS OBJECT-TYPE INSTANCE PROPERTY\n", kExitFailed;
  const auto to = device_endpoint(o.address, o.network.mstp, o.route.device.has_value());
  if (!to) return std::cerr << to.error() << "\n", kExitFailed;
  const std::optional<std::int64_t> instance = read_integer64(o.instance);
  if (!instance || *instance < 0 || *instance > 4194303)
    return std::cerr << "INSTANCE: '" << o.instance << "' is no object instance (0 to 4194303)\n", kExitFailed;
  const auto type = bacnet::object_type_named(o.type);
  if (!type) return std::cerr << "'" << o.type << "' is no object type of the BACnet tables nor a number\n", kExitFailed;
  const auto prop = bacnet::property_named(o.property);
  if (!prop) return std::cerr << "'" << o.property << "' is no property of the BACnet tables nor a number\n", kExitFailed;
  const auto route = route_of(o.route);
  if (!route) return std::cerr << route.error() << "\n", kExitFailed;
  Network_Port port;
  if (const auto failed = port.open(o.network)) return *failed;
  bacnet::Client client(port.link(), client_options(o.network));
  bacnet::Device_Address address{*to, *route};
  // Device N is looked for; one that does not answer Who-Is is read where it was told to be.
  if (o.route.device)
    if (const auto found = locate_device(client, *to, o.route, *route,
                                         std::chrono::milliseconds(static_cast<long>(o.network.timeout_seconds * 1000))))
      address = found->address;
  if (mstp::mac_of(address.ip) == mstp::kBroadcastMac)  // asked the whole trunk: nobody answered
    return std::cerr << "device " << *o.route.device << " did not answer on the trunk\n", kExitNoAnswer;
  const bacnet::Property_Read r = client.read_property(
      address, {{*type, static_cast<std::uint32_t>(*instance)}, *prop, o.index.value_or(bacnet::kWholeArray)});
  switch (r.outcome) {
    case bacnet::Outcome::Ack:
      if (o.json) {
        std::vector<std::string> items;
        if (!r.items.empty())
          for (const bacnet::Element& e : r.items) items.push_back(bacnet::element_json(e));
        else
          for (const bacnet::Value& v : r.values) items.push_back(bacnet::value_json(v));
        std::cout << Json_Object().add("values", json_array_block(items, 2)).block(0) << "\n";
      } else if (!r.items.empty()) {  // a structured value: its tagged items, one a line
        for (const bacnet::Element& e : r.items)
          std::cout << printable(bacnet::element_text(e)) << "\t" << bacnet::element_kind_text(e) << "\n";
      } else {
        for (const bacnet::Value& v : r.values)
          std::cout << printable(bacnet::value_text(v)) << "\t" << bacnet::data_type_name(v.tag) << "\n";
        if (r.values.empty()) std::cout << "(empty list)\n";
      }
      return kExitOk;
    case bacnet::Outcome::No_Answer:
      std::cerr << "no answer from " << station_text(address) << (r.message.empty() ? "" : ": " + r.message) << "\n";
      return kExitNoAnswer;
    case bacnet::Outcome::Send_Failed:
      std::cerr << r.message << "\n";
      return kExitFailed;
    default:
      std::cout << bacnet::outcome_text(r.outcome, r.error, r.reason)
                << (r.message.empty() ? "" : ": " + printable(r.message)) << "\n";
      return kExitDeviceError;
  }
}

}  // namespace

void add_read_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("read", "Read one property of a BACnet/IP device");
  cmd->footer(exit_code_help({{kExitOk, "the value was read"}, {kExitFailed, "a local error: a bad address, object type or property, the port in use"}, {kExitNoAnswer, "the device (or the BBMD of --bbmd) does not answer"}, {kExitDeviceError, "the device answered with an error (class and code printed), or the BBMD refused the registration"}}));
  auto o = std::make_shared<ReadOptions>();
  // ADDRESS is left out with --mstp and --mac-of-device (without_address).
  cmd->add_option("ADDRESS", o->address, "The device, ADDRESS[:PORT]")->required();
  cmd->add_option("OBJECT-TYPE", o->type, "\"Analog Value\" or 2")->required();
  // INSTANCE is checked in run_read: over MS/TP without ADDRESS it holds the object type.
  cmd->add_option("INSTANCE", o->instance, "Object instance")->required()->check(finite_if_number());
  cmd->add_option("PROPERTY", o->property, "\"Present Value (85)\" or 85");
  cmd->add_option("--index", o->index, "Array index (0: the length)")->check(number_in(0LL, 4294967295LL));
  cmd->add_flag("--json", o->json, "Print the value as JSON: its items, a structured value's as its tagged structure");
  add_route_options(*cmd, o->route, "Device instance, at ADDRESS or behind the router there (default: the device at ADDRESS)");
  add_network_options(*cmd, o->network);
  add_mstp_options(*cmd, o->network.mstp, "--own-mac", true);
  cmd->callback([o, &exit_code] { exit_code = run_read(*o); });
}

}  // namespace mosaicor::cli
