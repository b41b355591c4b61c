// mosaicor-cli discover [--target ADDRESS[:PORT]]... | [--broadcast ADDRESS] [--port P]
// [--low N --high M] [--local ADDRESS[:PORT]] [--timeout S] [--bbmd ADDRESS[:PORT] [--ttl S]]
// [--json]: sends Who-Is (for the instances N to M) and lists the devices that answered with
// their name where it can be read (the names within a bound of their own:
// bacnet::name_phase_bound). With --bbmd the broadcast goes through that BBMD, registered with
// as a foreign device for the command's time. Exit 0 with a device, 4 with none (or no answer
// from the BBMD), 6 when the BBMD refuses the registration, 1 on a local error (bad address,
// port in use). With --mstp PORT --mac OWN the Who-Is goes to every station of the MS/TP trunk
// on that serial port (cli/mstp_network.h) and the devices are listed with their MAC.
#include <functional>
#include <iostream>
#include <memory>

#include "core/bacnet/discovery.h"
#include "core/bacnet/network_route.h"
#include "core/editors/bacnet_table_names.h"
#include "cli/bacnet_network.h"
#include "cli/commands.h"
#include "cli/number_option.h"
#include "core/common/json_writer.h"

namespace mosaicor::cli {
namespace {

struct DiscoverOptions {
  std::vector<std::string> targets;
  std::string broadcast;
  int port = bacnet::kDefaultPort;
  std::optional<std::int64_t> low, high;
  bool json = false;
  Network_Options network;
};

std::string device_json(const bacnet::Discovered_Device& device) {
  const bacnet::Found_Device& d = device.found;
  Json_Object o;
  if (const std::optional<std::uint8_t> mac = mstp::mac_of(d.address.ip)) o.add_number("mstp_mac", *mac);
  else o.add_string("address", d.address.ip.host_text()).add_number("port", d.address.ip.port);
  if (d.address.routed) o.add_number("network", d.address.routed->network).add_string("mac", d.address.mac_text());
  o.add_number("instance", d.i_am.device_instance)
      .add_number("vendor_id", d.i_am.vendor_id)
      .add_number("max_apdu", d.i_am.max_apdu)
      .add_string("segmentation", bacnet::segmentation_text(d.i_am.segmentation))
      .add_string("name", device.name);
  return o.line();
}

int run_discover(const DiscoverOptions& o) {
  if (!o.targets.empty() && !o.broadcast.empty()) {
    std::cerr << "give --target or --broadcast, not both\n";
    return kExitFailed;
  }
  const std::optional<bacnet::Who_Is> range = bacnet::who_is_range(o.low, o.high);
  if (!range) return std::cerr << "give --low and --high together, --low not above --high\n", kExitFailed;
  std::vector<bacnet::Who_Is_Target> targets;
  if (o.network.mstp.used()) {
    if (!o.targets.empty() || !o.broadcast.empty())
      return std::cerr << "--mstp asks the whole trunk: no --target or --broadcast with it\n", kExitFailed;
    targets.push_back({mstp::mac_endpoint(mstp::kBroadcastMac), true, *range});
  }
  for (const std::string& t : o.targets) {
    const auto to = platform::parse_endpoint(t, static_cast<std::uint16_t>(o.port));
    if (!to) return std::cerr << to.error() << "\n", kExitFailed;
    targets.push_back({*to, false, *range});
  }
  if (targets.empty()) {
    const auto to = platform::parse_endpoint(o.broadcast.empty() ? "255.255.255.255" : o.broadcast,
                                             static_cast<std::uint16_t>(o.port));
    if (!to) return std::cerr << to.error() << "\n", kExitFailed;
    targets.push_back({*to, true, *range});
  }
  Network_Port port;
  if (const auto failed = port.open(o.network)) return *failed;
  bacnet::Client client(port.link(), bacnet::discovery_options(client_options(o.network)));
  Result<bacnet::Discovery> found = [&] {
    Progress_Line progress("reading names");
    return bacnet::discover_devices(client, targets, std::chrono::milliseconds(static_cast<long>(o.network.timeout_seconds * 1000)),
                                    std::ref(progress));
  }();
  if (!found)
    return std::cerr << found.error() << "\n", found.error_kind() == Error_Kind::Refused ? kExitDeviceError : kExitFailed;
  const std::vector<bacnet::Discovered_Device>& devices = found->devices;
  if (found->names_unread > 0)
    std::cerr << found->names_unread << " of " << devices.size()
              << " devices are listed without a name: the time for reading names ran out\n";

  if (o.json) {
    std::vector<std::string> items;
    for (const bacnet::Discovered_Device& d : devices) items.push_back(device_json(d));
    std::cout << json_array_block(items, 0, 1) << "\n";
  } else {
    for (const bacnet::Discovered_Device& device : devices) {
      const bacnet::Found_Device& d = device.found;
      std::cout << station_text(d.address) << "  device " << d.i_am.device_instance << "  vendor "
                << d.i_am.vendor_id << "  max APDU " << d.i_am.max_apdu << "  segmentation "
                << bacnet::segmentation_text(d.i_am.segmentation);
      if (!device.name.empty()) std::cout << "  \"" << printable(device.name) << "\"";
      std::cout << "\n";
    }
    if (devices.empty()) std::cerr << "no device answered\n";
  }
  return devices.empty() ? kExitNoAnswer : kExitOk;
}

}  // namespace

void add_discover_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("discover", "Find BACnet/IP devices with Who-Is");
  cmd->footer(exit_code_help({{kExitOk, "a device answered"}, {kExitFailed, "a local error: a bad address, the port in use"}, {kExitNoAnswer, "no device answered, or the BBMD did not answer the registration"}, {kExitDeviceError, "the BBMD refused the registration or the distribution of the Who-Is"}}));
  auto o = std::make_shared<DiscoverOptions>();
  cmd->add_option("--target", o->targets, "A device to ask, ADDRESS[:PORT] (repeatable)");
  cmd->add_option("--broadcast", o->broadcast, "Broadcast address to ask (default 255.255.255.255)");
  cmd->add_option("--port", o->port, "BACnet UDP port of targets without one (default 47808)")
      ->check(number_in(1, 65535));
  cmd->add_option("--low", o->low, "Lowest device instance asked for (with --high)")->check(number_in(0, 4194303));
  cmd->add_option("--high", o->high, "Highest device instance asked for (with --low)")->check(number_in(0, 4194303));
  cmd->add_flag("--json", o->json, "Print the devices as JSON");
  add_network_options(*cmd, o->network);
  add_in_flight_option(*cmd, o->network);
  add_mstp_options(*cmd, o->network.mstp, "--mac,--own-mac", false);
  cmd->callback([o, &exit_code] { exit_code = run_discover(*o); });
}

}  // namespace mosaicor::cli
