#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mosaicor::bacnet {

// A station on a BACnet network behind a router: network number and its MAC address
// (empty address: the network's broadcast; network 0xFFFF: every network).
struct Network_Address {
  std::uint16_t network = 0;
  std::string mac;
  bool operator==(const Network_Address&) const = default;
};

// The network layer header.
struct Npdu {
  bool expecting_reply = false;
  std::uint8_t priority = 0;
  std::optional<Network_Address> destination;
  std::optional<Network_Address> source;
  std::uint8_t hop_count = 255;
  // Network layer messages (router traffic) carry no APDU; the program only skips them.
  bool network_message = false;
  std::uint8_t message_type = 0;
  std::string_view apdu;  // or the network message's content
};

// The header followed by the APDU.
std::string encode_npdu(const Npdu& header, std::string_view apdu);
// nullopt for another protocol version, an address longer than a MAC can be, or a cut header.
std::optional<Npdu> decode_npdu(std::string_view bytes);
std::optional<Npdu> decode_npdu(std::string&&) = delete;  // keeps views of the bytes

}  // namespace mosaicor::bacnet
