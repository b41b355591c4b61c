#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/ip_endpoint.h"

namespace mosaicor::bacnet {

using mosaicor::Ip_Endpoint;

inline constexpr std::uint16_t kDefaultPort = 47808;

// The BACnet/IP link header in front of every datagram.
enum class Bvlc_Function : std::uint8_t {
  Result = 0x00,
  Forwarded_Npdu = 0x04,
  Register_Foreign_Device = 0x05,
  Delete_Foreign_Device_Table_Entry = 0x08,
  Distribute_Broadcast_To_Network = 0x09,
  Original_Unicast = 0x0A,
  Original_Broadcast = 0x0B,
};

struct Bvlc_Frame {
  Bvlc_Function function = Bvlc_Function::Original_Unicast;
  std::string_view npdu;                 // empty for Result
  std::optional<Ip_Endpoint> forwarded_from;  // Forwarded NPDU: who sent it first
  std::uint16_t result_code = 0;         // Result
};

std::string encode_bvlc(Bvlc_Function function, std::string_view npdu);
// nullopt when the datagram is not BACnet/IP, its length field disagrees with its size,
// or it carries a function that plays no part here (the requests that only a BBMD takes:
// Register-Foreign-Device, Distribute-Broadcast-To-Network, ...).
std::optional<Bvlc_Frame> decode_bvlc(std::string_view datagram);
std::optional<Bvlc_Frame> decode_bvlc(std::string&&) = delete;  // keeps views of the bytes

}  // namespace mosaicor::bacnet
