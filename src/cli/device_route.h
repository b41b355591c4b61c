#pragma once
// Which device a command that reads one device talks to: the device at an address, a device
// found there by its instance (itself, or behind the router at that address), or the device
// at a network and MAC behind that router.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "core/bacnet/client.h"
#include "core/common/result.h"

namespace mosaicor::cli {

struct Route_Options {
  std::optional<std::uint32_t> device;  // --device N
  std::optional<std::uint16_t> network; // --network NET
  std::string mac;                      // --mac MAC
};
// --network NET and --mac MAC: a device behind the router at the command's address.
void add_network_mac_options(CLI::App& cmd, Route_Options& o);
// --device N (`device_help` says what the command does without it), --network, --mac.
void add_route_options(CLI::App& cmd, Route_Options& o, const std::string& device_help);

// The network and MAC given, nullopt without them; a failure names a bad MAC or one given
// without the other.
Result<std::optional<bacnet::Network_Address>> route_of(const Route_Options& o);

// Asks at `ip` with a Who-Is: to the given network and MAC when there is a route, else with
// --device N to the global network (a router at `ip` passes it on to the devices behind
// it), else the address alone. The first I-Am that fits (from `ip`, of device N, from the
// route) within `wait`; nullopt when none came (or the Who-Is could not be sent: printed).
std::optional<bacnet::Found_Device> locate_device(bacnet::Client& client, const bacnet::Ip_Endpoint& ip,
                                                 const Route_Options& o,
                                                 const std::optional<bacnet::Network_Address>& route,
                                                 std::chrono::milliseconds wait);

}  // namespace mosaicor::cli
