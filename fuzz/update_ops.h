#pragma once
// The input of the update protocol's fuzz targets: a list of datagrams, each written either
// raw or as a message that the target encodes with a good block checksum, so that inputs get
// past the checksum to the logic behind it. Canned images (a valid bank1, a valid bank2, a
// small firmware image) let a short input carry a whole transfer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/update/update_protocol.h"

namespace mosaicor::fuzz {

// A compiled empty project: bank1 that passes the gateway's checks, and its empty bank2.
const std::string& canned_image(update::Target target);

// Reads the input op by op. Op byte 0x00: raw datagram (2-byte length, bytes). Any other op
// byte: a message. Message op: type, target, offset in blocks (1 byte), size selector
// (1 byte: 0 the canned image's size, else the byte), crc selector (0 the canned image's
// CRC-32, else the byte), data selector (0 none, 1 the canned block at the offset, else that
// many input bytes). Session and sequence come from `session` and `sequence`.
class Update_Ops {
 public:
  explicit Update_Ops(std::string_view input) : in_(input) {}
  // The next datagram, or nullopt at the end of the input.
  std::optional<std::string> next(std::uint32_t session, std::uint32_t sequence);

 private:
  std::uint8_t byte();
  std::string_view in_;
};

}  // namespace mosaicor::fuzz
