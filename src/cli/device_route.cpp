/*
 * Turns the routing options of a command line into a BACnet address and finds the device they mean
 * by a Who-Is exchange. The add functions bind the options to a Route_Options that must outlive
 * the parse. After it, route_of checks the network and MAC, and its result goes to locate_device
 * together with the same options, since the instance is read from there.
 */
#include "cli/device_route.h"
#include "cli/number_option.h"

#include <iostream>

#include "core/bacnet/network_route.h"
#include "core/mstp/mstp_port.h"

namespace mosaicor::cli {

void add_network_mac_options(CLI::App& cmd, Route_Options& o) {
  cmd.add_option("--network", o.network, "Network number of a device behind the router at the address (with --mac)")
      ->check(number_in(1, 65534));
  cmd.add_option("--mac", o.mac, "MAC address of that device on its network: 0x0C, 0x0A0B or 12 (with --network)");
}

void add_route_options(CLI::App& cmd, Route_Options& o, const std::string& device_help) {
  cmd.add_option("--device", o.device, device_help)->check(number_in(0, 4194302));
  add_network_mac_options(cmd, o);
}

Result<std::optional<bacnet::Network_Address>> route_of(const Route_Options& o) {
  using R = Result<std::optional<bacnet::Network_Address>>;
  // Success with an empty optional means no route was asked for, so callers test the Result first
  // and the optional second. An empty --mac counts as not given.
  if (!o.network && o.mac.empty()) return std::optional<bacnet::Network_Address>{};
  if (!o.network || o.mac.empty()) return R::failure("give --network and --mac together", Error_Kind::Refused);
  const std::optional<std::string> mac = bacnet::parse_mac(o.mac);
  if (!mac) {
    std::string why = "'";
    why += o.mac;
    why += "' is no MAC address (0x followed by one to eight bytes in hexadecimal, or 0 to 255)";
    return R::failure(why, Error_Kind::Refused);
  }
  return std::optional<bacnet::Network_Address>{bacnet::Network_Address{*o.network, *mac}};
}

std::optional<bacnet::Found_Device> locate_device(bacnet::Client& client, const bacnet::Ip_Endpoint& ip,
                                                 const Route_Options& o,
                                                 const std::optional<bacnet::Network_Address>& route,
                                                 std::chrono::milliseconds wait) {
  bacnet::Who_Is range;
  // Low and high are both N: with --device 120 the Who-Is asks for 120 to 120.
  if (o.device) range = {*o.device, *o.device};
  // A route wins over --device, which then still narrows the range and the match below.
  const std::optional<bacnet::Network_Address> to = route ? route : o.device ? std::optional(bacnet::global_broadcast()) : std::nullopt;
  if (Status s = client.send_who_is(ip, false, range, to); !s) {
    std::cerr << s.error() << "\n";
    return std::nullopt;
  }
  // The whole MS/TP trunk was asked (MAC 255): any station of it may be the device.
  const bool whole_trunk = mstp::mac_of(ip) == mstp::kBroadcastMac;
  const auto fits = [&](const bacnet::Found_Device& d) {
    // A device behind a router fits by the router's address, as only address.ip is compared here.
    return (whole_trunk ? mstp::mac_of(d.address.ip).has_value() : d.address.ip == ip) && (!o.device || d.i_am.device_instance == *o.device) &&
           (!route || d.address.routed == route);
  };
  // The answers are tested again, so one that does not fit is passed over even if the collected
  // list holds it.
  for (const bacnet::Found_Device& d : client.collect_i_ams(wait, fits))
    if (fits(d)) return d;
  return std::nullopt;
}

}  // namespace mosaicor::cli
