#include "core/bacnet/npdu.h"

#include "core/bacnet/byte_reader.h"

namespace mosaicor::bacnet {
namespace {

constexpr std::uint8_t kNetworkMessage = 0x80;
constexpr std::uint8_t kDestinationPresent = 0x20;
constexpr std::uint8_t kSourcePresent = 0x08;
constexpr std::uint8_t kExpectingReply = 0x04;
// No MAC layer has longer addresses than this.
constexpr std::size_t kMaxMacLength = 7;

void put_address(std::string& out, const Network_Address& a) {
  put_be16(out, a.network);
  put_u8(out, static_cast<std::uint32_t>(a.mac.size()));
  out += a.mac;
}

std::optional<Network_Address> read_address(Byte_Reader& in, bool source) {
  Network_Address a;
  a.network = in.u16();
  const std::uint8_t length = in.u8();
  // A source is one station: it has an address and names a network.
  if (length > kMaxMacLength || (source && (length == 0 || a.network == 0xFFFF))) in.fail();
  a.mac = std::string(in.bytes(length));
  if (!in.ok()) return std::nullopt;
  return a;
}

}  // namespace

std::string encode_npdu(const Npdu& h, std::string_view apdu) {
  std::string out;
  // The priority has only the two low bits; the mask keeps a larger value from setting flag bits.
  std::uint8_t control = h.priority & 0x03;
  if (h.network_message) control |= kNetworkMessage;
  if (h.destination) control |= kDestinationPresent;
  if (h.source) control |= kSourcePresent;
  if (h.expecting_reply) control |= kExpectingReply;
  put_u8(out, 0x01);
  put_u8(out, control);
  if (h.destination) put_address(out, *h.destination);
  if (h.source) put_address(out, *h.source);
  // The hop count follows both addresses, not the destination it belongs to, and is absent without
  // a destination.
  if (h.destination) put_u8(out, h.hop_count);
  if (h.network_message) put_u8(out, h.message_type);
  out.append(apdu);
  return out;
}

std::optional<Npdu> decode_npdu(std::string_view bytes) {
  Byte_Reader in(bytes);
  if (in.u8() != 0x01) return std::nullopt;
  const std::uint8_t control = in.u8();
  Npdu h;
  h.network_message = control & kNetworkMessage;
  h.expecting_reply = control & kExpectingReply;
  h.priority = control & 0x03;
  if (control & kDestinationPresent) {
    h.destination = read_address(in, false);
    if (!h.destination) return std::nullopt;
  }
  if (control & kSourcePresent) {
    h.source = read_address(in, true);
    if (!h.source) return std::nullopt;
  }
  if (h.destination) h.hop_count = in.u8();
  if (h.network_message) {
    h.message_type = in.u8();
    // Read past, so that the content taken below starts after it.
    if (h.message_type >= 0x80) in.u16();  // vendor id of a proprietary message
  }
  h.apdu = in.rest();
  // Catches a cut hop count, message type or vendor id, which were read without a check of their
  // own.
  if (!in.ok()) return std::nullopt;
  return h;
}

}  // namespace mosaicor::bacnet
