#pragma once
// MS/TP frames on an RS-485 line: preamble 0x55 0xFF, frame type, destination and source
// MAC, data length (high octet first), header CRC-8, then the data and its CRC-16 (low
// octet first) when there is data.
#include <cstdint>
#include <string>
#include <string_view>

namespace mosaicor::mstp {

enum class Frame_Type : std::uint8_t {
  Token = 0,
  Poll_For_Master = 1,
  Reply_To_Poll_For_Master = 2,
  Test_Request = 3,
  Test_Response = 4,
  Data_Expecting_Reply = 5,
  Data_Not_Expecting_Reply = 6,
  Reply_Postponed = 7,
};

inline constexpr std::uint8_t kBroadcastMac = 255;
inline constexpr std::uint8_t kMaxMasterMac = 127;  // masters are 0 to 127, slaves up to 254
inline constexpr std::size_t kMaxData = 501;        // octets of data a frame may carry
inline constexpr std::size_t kHeaderSize = 8;       // preamble, five header octets, header CRC

struct Frame {
  Frame_Type type = Frame_Type::Token;
  std::uint8_t destination = 0;
  std::uint8_t source = 0;
  std::string data;
  bool operator==(const Frame&) const = default;
};

// The running CRCs, one octet at a time: start at 0xFF / 0xFFFF; over a whole header with
// its CRC the header CRC ends at kHeaderCrcGood, over data with its CRC at kDataCrcGood.
std::uint8_t header_crc_step(std::uint8_t octet, std::uint8_t crc);
std::uint16_t data_crc_step(std::uint8_t octet, std::uint16_t crc);
inline constexpr std::uint8_t kHeaderCrcGood = 0x55;
inline constexpr std::uint16_t kDataCrcGood = 0xF0B8;

// The frame's octets on the line. The data must be at most kMaxData octets (callers check).
std::string encode_frame(const Frame& frame);
// Whether a frame of this type is one the standard defines (0 to 7).
bool known_frame_type(std::uint8_t type);
// "Token", "Poll-For-Master", ..., "type 0x21".
std::string frame_type_text(std::uint8_t type);

}  // namespace mosaicor::mstp
