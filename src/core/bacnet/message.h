#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/apdu.h"
#include "core/bacnet/bvlc.h"
#include "core/bacnet/npdu.h"

namespace mosaicor::bacnet {

// Where a device is reached: its own IP endpoint, or its router's endpoint plus the
// device's network and MAC address behind it (the tables' Destination columns).
struct Device_Address {
  Ip_Endpoint ip;
  std::optional<Network_Address> routed;
  bool operator==(const Device_Address&) const = default;
  std::string text() const;      // "127.0.0.2:47808" or "10.0.0.5:47808 net 5 mac 0x0C"
  std::string mac_text() const;  // "0x0C"; empty when not routed
};

// One whole datagram: link header, network header and APDU.
std::string encode_message(const Apdu& apdu, const std::optional<Network_Address>& destination,
                           bool broadcast = false);

// A received application message; its views point into the datagram.
struct Message {
  Device_Address from;  // the sender (the origin of a forwarded NPDU), with its network source
  Ip_Endpoint link_from;  // who sent the datagram (a Forwarded-NPDU's forwarder)
  bool forwarded = false;  // a Forwarded-NPDU: believe `from` only as sender_rule.h says
  bool broadcast = false;
  bool expecting_reply = false;
  Apdu apdu;
};
// nullopt for anything that is not an application message (link results, router traffic,
// malformed bytes).
std::optional<Message> decode_message(std::string_view datagram, const Ip_Endpoint& sender);
std::optional<Message> decode_message(std::string&&, const Ip_Endpoint&) = delete;  // keeps views

}  // namespace mosaicor::bacnet
