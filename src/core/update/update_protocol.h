#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/result.h"

// The UDP transfer protocol between TCP_48153_Update and a gateway's boot port
// (docs/update-protocol.md). Every datagram is one message; the updater sends a request
// and waits for the reply that carries the same session and sequence number.
namespace mosaicor::update {

inline constexpr std::uint16_t kBootPort = 2007;
// Payload of one data block; a whole message stays below an Ethernet frame.
inline constexpr std::size_t kBlockSize = 1024;
inline constexpr std::size_t kHeaderSize = 36;
inline constexpr std::size_t kMaxMessageSize = kHeaderSize + kBlockSize;
inline constexpr std::uint8_t kProtocolVersion = 1;

enum class MessageType : std::uint8_t {
  // Requests, updater to device.
  Hello = 0x01,
  WriteBegin = 0x02,
  WriteData = 0x03,
  WriteEnd = 0x04,
  ReadBegin = 0x05,
  ReadData = 0x06,
  // Replies, device to updater.
  Accepted = 0x80,   // WriteBegin, WriteData, WriteEnd done
  HelloReply = 0x81, // data: the device's description
  ReadInfo = 0x85,   // size and CRC-32 of the stored image
  ReadReply = 0x86,  // data: the bytes asked for
  Refused = 0xFF,    // data: the reason, a line of text
};

// What a transfer is about.
enum class Target : std::uint8_t { None = 0, Firmware = 1, Bank1 = 2, Bank2 = 3 };

// One message; fields a type does not use stay zero.
struct Message {
  MessageType type = MessageType::Hello;
  std::uint32_t session = 0;
  std::uint32_t sequence = 0;
  Target target = Target::None;
  std::uint32_t offset = 0;     // WriteData, ReadData, ReadReply: position in the image
  std::uint32_t size = 0;       // WriteBegin, ReadInfo: image size; ReadData: bytes wanted
  std::uint32_t image_crc = 0;  // WriteBegin, ReadInfo: CRC-32 of the whole image
  std::string data;             // at most kBlockSize bytes

  bool operator==(const Message&) const = default;
};

bool is_request(MessageType type);
// The reply a request expects when the device agrees (Refused is always possible).
MessageType expected_reply(MessageType request);
std::string_view target_name(Target target);  // "firmware", "bank1", "bank2"
std::string_view type_name(MessageType type);

// CRC-32 (IEEE 802.3, the zlib polynomial); `crc` continues an earlier value.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

// The datagram of a message, its block checksum filled in. Data longer than kBlockSize
// is cut to that length (callers never send more).
std::string encode(const Message& message);
// Reads a datagram; a wrong length, magic, version, checksum or type is an error.
Result<Message> decode(std::string_view datagram);

// A reply to `request` of the given type (session and sequence copied).
Message reply_to(const Message& request, MessageType type);
Message refusal(const Message& request, std::string reason);

}  // namespace mosaicor::update
