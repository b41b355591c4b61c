/*
 * Turns a Frame into its octets on the line and supplies the two CRC steps that this takes.
 * encode_frame runs one step over the five header octets and the other over the data, then appends
 * each result complemented. The steps keep no state of their own: the caller carries the running
 * CRC.
 */
#include "core/mstp/frame.h"

#include <cstdio>

namespace mosaicor::mstp {

// The polynomial X^8 + X^7 + 1, octets taken least significant bit first.
std::uint8_t header_crc_step(std::uint8_t octet, std::uint8_t crc) {
  unsigned c = static_cast<unsigned>(crc ^ octet);
  c = c ^ (c << 1) ^ (c << 2) ^ (c << 3) ^ (c << 4) ^ (c << 5) ^ (c << 6) ^ (c << 7);
  // The shifts carry past bit 7, so c is wider than an octet; bit 8 becomes bit 0 of the new CRC.
  return static_cast<std::uint8_t>((c & 0xFE) ^ ((c >> 8) & 1));
}

// The polynomial X^16 + X^12 + X^5 + 1, octets taken least significant bit first.
std::uint16_t data_crc_step(std::uint8_t octet, std::uint16_t crc) {
  const unsigned low = (crc & 0xFFu) ^ octet;
  return static_cast<std::uint16_t>((crc >> 8) ^ (low << 8) ^ (low << 3) ^ (low << 12) ^ (low >> 4) ^ (low & 0x0F) ^
                                    ((low & 0x0F) << 7));
}

std::string encode_frame(const Frame& frame) {
  const std::size_t length = frame.data.size();
  // The length is split high octet first: 501 goes out as 0x01 0xF5.
  const std::uint8_t header[5] = {static_cast<std::uint8_t>(frame.type), frame.destination, frame.source,
                                  static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
  std::string out;
  out.reserve(kHeaderSize + length + 2);
  out.push_back('\x55');
  out.push_back('\xFF');
  std::uint8_t hcrc = 0xFF;
  for (std::uint8_t o : header) {
    out.push_back(static_cast<char>(o));
    hcrc = header_crc_step(o, hcrc);
  }
  out.push_back(static_cast<char>(~hcrc & 0xFF));
  // Without data there is no data CRC either, so a token is exactly 8 octets.
  if (length == 0) return out;
  std::uint16_t dcrc = 0xFFFF;
  for (char ch : frame.data) dcrc = data_crc_step(static_cast<std::uint8_t>(ch), dcrc);
  out += frame.data;
  dcrc = static_cast<std::uint16_t>(~dcrc);
  // Low octet first, the reverse of the length field.
  out.push_back(static_cast<char>(dcrc & 0xFF));
  out.push_back(static_cast<char>(dcrc >> 8));
  return out;
}

bool known_frame_type(std::uint8_t type) { return type <= static_cast<std::uint8_t>(Frame_Type::Reply_Postponed); }

std::string frame_type_text(std::uint8_t type) {
  static constexpr const char* kNames[] = {"Token", "Poll-For-Master", "Reply-To-Poll-For-Master", "Test-Request",
                                          "Test-Response", "BACnet-Data-Expecting-Reply",
                                          "BACnet-Data-Not-Expecting-Reply", "Reply-Postponed"};
  // The check also bounds the index; kNames must stay in the order of Frame_Type's values.
  if (known_frame_type(type)) return kNames[type];
  char text[16];
  std::snprintf(text, sizeof text, "type 0x%02X", type);
  return text;
}

}  // namespace mosaicor::mstp
