#pragma once
// Devices behind BACnet routers: the global network, and a MAC address as people type it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/bvlc.h"
#include "core/bacnet/message.h"
#include "core/bacnet/npdu.h"
#include "core/bacnet/services.h"

namespace mosaicor::bacnet {

// The destination network that every router passes on to all its networks (with an empty
// MAC: each network's broadcast). A device on the local network takes it as its own.
inline constexpr std::uint16_t kGlobalNetwork = 0xFFFF;
inline Network_Address global_broadcast() { return {kGlobalNetwork, {}}; }

// A MAC address as Device_Address::mac_text writes it ("0x0C", "0x7F000001BAC0": one to
// eight bytes in hexadecimal) or one byte as a decimal number ("12", an MS/TP station);
// nullopt for anything else.
std::optional<std::string> parse_mac(std::string_view text);

// The instances a Who-Is asks for: both limits (0 to 4194303, the lower first) or neither
// (every device); nullopt for anything else.
std::optional<Who_Is> who_is_range(std::optional<std::int64_t> low, std::optional<std::int64_t> high);
// The same from two edit boxes: a blank one gives no limit, another text no number.
std::optional<Who_Is> who_is_range(std::string_view low, std::string_view high);

// A router's Reject-Message-To-Network (network layer message 0x03): it cannot pass on
// messages to `network`, for `reason`.
struct Router_Rejection {
  std::uint8_t reason = 0;
  std::uint16_t network = 0;
};
// The rejection a datagram (Original-Unicast or -Broadcast) carries, or nullopt.
std::optional<Router_Rejection> decode_router_rejection(std::string_view datagram);
std::optional<Router_Rejection> decode_router_rejection(std::string&&) = delete;
// "the router at 10.0.0.1:47808 rejected the message to network 5 (no route to the network)"
std::string router_rejection_text(const Router_Rejection& r, const Ip_Endpoint& router);
// Whether `r` from `router` ends a request to `to`: one sent through that router to that network.
bool rejection_ends(const Router_Rejection& r, const Ip_Endpoint& router, const Device_Address& to);

}  // namespace mosaicor::bacnet
