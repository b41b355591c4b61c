#include "core/update/update_protocol.h"

#include <array>

#include "core/common/little_endian.h"

namespace mosaicor::update {
namespace {

constexpr std::string_view kMagic = "G48U";
// The checksum occupies bytes 16 to 19, between the sequence number and the target.
constexpr std::size_t kChecksumOffset = 16;

// The pointer is valid only until the string reallocates, which is why encode asks for it anew at
// each write.
std::uint8_t* bytes_of(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }
const std::uint8_t* bytes_of(std::string_view s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Built on the first call and kept; initialisation of a function-local static is thread-safe.
// Entry n is the byte n taken through eight single-bit steps, so crc32 can handle a whole byte per
// lookup.
const std::array<std::uint32_t, 256>& crc_table() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Any byte may be cast because the enum has a fixed underlying type. A new message type must be
// listed here, or decode rejects it.
bool known_type(std::uint8_t t) {
  switch (static_cast<MessageType>(t)) {
    case MessageType::Hello:
    case MessageType::WriteBegin:
    case MessageType::WriteData:
    case MessageType::WriteEnd:
    case MessageType::ReadBegin:
    case MessageType::ReadData:
    case MessageType::Accepted:
    case MessageType::HelloReply:
    case MessageType::ReadInfo:
    case MessageType::ReadReply:
    case MessageType::Refused:
      return true;
  }
  return false;
}

}  // namespace

// The top bit separates the two directions: 0x06 is a request, 0x80 a reply.
bool is_request(MessageType type) { return static_cast<std::uint8_t>(type) < 0x80; }

// The default serves the three write requests. A new request with a reply of its own needs a case
// here, otherwise exchange takes that reply for a wrong answer.
MessageType expected_reply(MessageType request) {
  switch (request) {
    case MessageType::Hello: return MessageType::HelloReply;
    case MessageType::ReadBegin: return MessageType::ReadInfo;
    case MessageType::ReadData: return MessageType::ReadReply;
    default: return MessageType::Accepted;
  }
}

std::string_view target_name(Target target) {
  switch (target) {
    case Target::Firmware: return "firmware";
    case Target::Bank1: return "bank1";
    case Target::Bank2: return "bank2";
    case Target::None: break;
  }
  return "nothing";
}

std::string_view type_name(MessageType type) {
  switch (type) {
    case MessageType::Hello: return "Hello";
    case MessageType::WriteBegin: return "WriteBegin";
    case MessageType::WriteData: return "WriteData";
    case MessageType::WriteEnd: return "WriteEnd";
    case MessageType::ReadBegin: return "ReadBegin";
    case MessageType::ReadData: return "ReadData";
    case MessageType::Accepted: return "Accepted";
    case MessageType::HelloReply: return "HelloReply";
    case MessageType::ReadInfo: return "ReadInfo";
    case MessageType::ReadReply: return "ReadReply";
    case MessageType::Refused: return "Refused";
  }
  return "unknown";
}

// The inversion on entry undoes the one on exit, so crc32(b, crc32(a)) equals the checksum of a
// followed by b. Empty input returns `crc` unchanged.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
  const auto& table = crc_table();
  crc = ~crc;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string encode(const Message& m) {
  const std::string_view data = std::string_view(m.data).substr(0, kBlockSize);
  std::string out(kHeaderSize, '\0');
  out.replace(0, kMagic.size(), kMagic);
  out[4] = static_cast<char>(kProtocolVersion);
  out[5] = static_cast<char>(m.type);
  put_le16(bytes_of(out) + 6, static_cast<std::uint16_t>(data.size()));
  put_le32(bytes_of(out) + 8, m.session);
  put_le32(bytes_of(out) + 12, m.sequence);
  out[20] = static_cast<char>(m.target);
  put_le32(bytes_of(out) + 24, m.offset);
  put_le32(bytes_of(out) + 28, m.size);
  put_le32(bytes_of(out) + 32, m.image_crc);
  out.append(data);
  put_le32(bytes_of(out) + kChecksumOffset, crc32(out));
  return out;
}

Result<Message> decode(std::string_view d) {
  using R = Result<Message>;
  if (d.size() < kHeaderSize) return R::failure("message shorter than its header", Error_Kind::Malformed);
  if (d.substr(0, kMagic.size()) != kMagic) return R::failure("not an update protocol message", Error_Kind::Malformed);
  if (static_cast<std::uint8_t>(d[4]) != kProtocolVersion)
    return R::failure("protocol version " + std::to_string(static_cast<std::uint8_t>(d[4])) +
                      " not understood", Error_Kind::Malformed);
  const std::size_t length = get_le16(bytes_of(d) + 6);
  if (length > kBlockSize || d.size() != kHeaderSize + length)
    return R::failure("message length does not match its header", Error_Kind::Malformed);
  std::string zeroed(d);
  put_le32(bytes_of(zeroed) + kChecksumOffset, 0);
  if (crc32(zeroed) != get_le32(bytes_of(d) + kChecksumOffset)) return R::failure("block checksum wrong",
                                                                                 Error_Kind::Malformed);
  const auto type = static_cast<std::uint8_t>(d[5]);
  if (!known_type(type)) return R::failure("unknown message type " + std::to_string(type), Error_Kind::Malformed);
  const auto target = static_cast<std::uint8_t>(d[20]);
  if (target > static_cast<std::uint8_t>(Target::Bank2))
    return R::failure("unknown target " + std::to_string(target), Error_Kind::Malformed);

  Message m;
  m.type = static_cast<MessageType>(type);
  m.session = get_le32(bytes_of(d) + 8);
  m.sequence = get_le32(bytes_of(d) + 12);
  m.target = static_cast<Target>(target);
  m.offset = get_le32(bytes_of(d) + 24);
  m.size = get_le32(bytes_of(d) + 28);
  m.image_crc = get_le32(bytes_of(d) + 32);
  m.data.assign(d.substr(kHeaderSize));
  return m;
}

// Offset, size, image checksum and data stay at their defaults. A ReadReply therefore still needs
// its offset set, because read_back compares it with the one requested.
Message reply_to(const Message& request, MessageType type) {
  Message r;
  r.type = type;
  r.session = request.session;
  r.sequence = request.sequence;
  r.target = request.target;
  return r;
}

// The reason travels as data, so encode cuts it at 1024 bytes.
Message refusal(const Message& request, std::string reason) {
  Message r = reply_to(request, MessageType::Refused);
  r.data = std::move(reason);
  return r;
}

}  // namespace mosaicor::update
