// mosaicor-cli discover [--target ADDRESS[:PORT]]... | [--broadcast ADDRESS] [--port P]
// [--local ADDRESS[:PORT]] [--timeout S] [--json]: sends Who-Is and lists the devices that
// answered with their name where it can be read. Exit 0 with a device, 4 with none, 1 on a
// local error (bad address, port in use).
#include <iostream>
#include <memory>

#include "bacnet/value_text.h"
#include "cli/bacnet_network.h"
#include "cli/commands.h"
#include "common/json_writer.h"

namespace mosaicor::cli {
namespace {

struct DiscoverOptions {
  std::vector<std::string> targets;
  std::string broadcast;
  int port = bacnet::kDefaultPort;
  bool json = false;
  Network_Options network;
};

std::string_view segmentation_text(std::uint8_t s) {
  static constexpr std::string_view names[] = {"both", "transmit", "receive", "none"};
  return s < 4 ? names[s] : "?";
}

int run_discover(const DiscoverOptions& o) {
  if (!o.targets.empty() && !o.broadcast.empty()) {
    std::cerr << "give --target or --broadcast, not both\n";
    return kExitFailed;
  }
  std::vector<std::pair<bacnet::Ip_Endpoint, bool>> destinations;
  for (const std::string& t : o.targets) {
    const auto to = platform::parse_endpoint(t, static_cast<std::uint16_t>(o.port));
    if (!to) return std::cerr << to.error() << "\n", kExitFailed;
    destinations.push_back({*to, false});
  }
  if (o.targets.empty()) {
    const auto to = platform::parse_endpoint(o.broadcast.empty() ? "255.255.255.255" : o.broadcast,
                                             static_cast<std::uint16_t>(o.port));
    if (!to) return std::cerr << to.error() << "\n", kExitFailed;
    destinations.push_back({*to, true});
  }
  std::optional<platform::Bacnet_Udp_Port> port = open_port(o.network);
  if (!port) return kExitFailed;
  bacnet::Client_Options options = client_options(o.network);
  options.retries = 0;  // names are a courtesy: one try each
  bacnet::Client client(*port, options);
  for (const auto& [to, broadcast] : destinations)
    if (Status s = client.send_who_is(to, broadcast); !s) return std::cerr << s.error() << "\n", kExitFailed;
  const std::vector<bacnet::Found_Device> found =
      client.collect_i_ams(std::chrono::milliseconds(static_cast<long>(o.network.timeout_seconds * 1000)));

  std::vector<std::string> names;
  for (const bacnet::Found_Device& d : found) {
    const bacnet::Property_Read name = client.read_property(
        d.address, {{bacnet::kDeviceType, d.i_am.device_instance}, bacnet::property::kObjectName});
    names.push_back(name.ok() && !name.values.empty() ? bacnet::value_text(name.values[0]) : "");
  }
  if (o.json) {
    std::cout << "[";
    for (std::size_t i = 0; i < found.size(); ++i) {
      const auto& d = found[i];
      std::string address = d.address.ip.text();
      address = address.substr(0, address.rfind(':'));
      std::cout << (i ? ",\n " : "\n ") << "{\"address\": " << json_string(address)
                << ", \"port\": " << d.address.ip.port;
      if (d.address.routed)
        std::cout << ", \"network\": " << d.address.routed->network << ", \"mac\": "
                  << json_string(d.address.text().substr(d.address.text().rfind("0x")));
      std::cout << ", \"instance\": " << d.i_am.device_instance << ", \"vendor_id\": " << d.i_am.vendor_id
                << ", \"max_apdu\": " << d.i_am.max_apdu << ", \"segmentation\": "
                << json_string(std::string(segmentation_text(d.i_am.segmentation)))
                << ", \"name\": " << json_string(names[i]) << "}";
    }
    std::cout << (found.empty() ? "]\n" : "\n]\n");
  } else {
    for (std::size_t i = 0; i < found.size(); ++i) {
      const auto& d = found[i];
      std::cout << d.address.text() << "  device " << d.i_am.device_instance << "  vendor "
                << d.i_am.vendor_id << "  max APDU " << d.i_am.max_apdu << "  segmentation "
                << segmentation_text(d.i_am.segmentation);
      if (!names[i].empty()) std::cout << "  \"" << printable(names[i]) << "\"";
      std::cout << "\n";
    }
    if (found.empty()) std::cerr << "no device answered\n";
  }
  return found.empty() ? kExitNoAnswer : kExitOk;
}

}  // namespace

void add_discover_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("discover", "Find BACnet/IP devices with Who-Is");
  cmd->footer(exit_code_help({{kExitOk, "a device answered"}, {kExitFailed, "a local error: a bad address, the port in use"}, {kExitNoAnswer, "no device answered"}}));
  auto o = std::make_shared<DiscoverOptions>();
  cmd->add_option("--target", o->targets, "A device to ask, ADDRESS[:PORT] (repeatable)");
  cmd->add_option("--broadcast", o->broadcast, "Broadcast address to ask (default 255.255.255.255)");
  cmd->add_option("--port", o->port, "BACnet UDP port of targets without one (default 47808)")
      ->check(CLI::Range(1, 65535));
  cmd->add_flag("--json", o->json, "Print the devices as JSON");
  add_network_options(*cmd, o->network);
  cmd->callback([o, &exit_code] { exit_code = run_discover(*o); });
}

}  // namespace mosaicor::cli
