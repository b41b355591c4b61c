#include "core/bacnet/message.h"

#include <cstdio>

namespace mosaicor::bacnet {

std::string Device_Address::mac_text() const {
  if (!routed) return {};
  std::string out = "0x";
  for (char c : routed->mac) {
    char hex[3];
    // The cast keeps a byte such as 0xC0 from being sign-extended and formatted as FFFFFFC0, which
    // hex has no room for.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    out += hex;
  }
  return out;
}

std::string Device_Address::text() const {
  std::string out = ip.text();
  if (routed) out += " net " + std::to_string(routed->network) + " mac " + mac_text();
  return out;
}

std::string encode_message(const Apdu& apdu, const std::optional<Network_Address>& destination,
                           bool broadcast) {
  Npdu n;
  n.expecting_reply = apdu.type == Pdu_Type::Confirmed_Request;
  n.destination = destination;
  return encode_bvlc(broadcast ? Bvlc_Function::Original_Broadcast : Bvlc_Function::Original_Unicast,
                     encode_npdu(n, encode_apdu(apdu)));
}

std::optional<Message> decode_message(std::string_view datagram, const Ip_Endpoint& sender) {
  const std::optional<Bvlc_Frame> frame = decode_bvlc(datagram);
  if (!frame || frame->function == Bvlc_Function::Result) return std::nullopt;
  const std::optional<Npdu> npdu = decode_npdu(frame->npdu);
  if (!npdu || npdu->network_message) return std::nullopt;
  const std::optional<Apdu> apdu = decode_apdu(npdu->apdu);
  if (!apdu) return std::nullopt;
  Message m;
  m.from.ip = frame->forwarded_from.value_or(sender);
  m.link_from = sender;
  m.forwarded = frame->forwarded_from.has_value();
  m.from.routed = npdu->source;
  m.broadcast = frame->function == Bvlc_Function::Original_Broadcast;
  m.expecting_reply = npdu->expecting_reply;
  m.apdu = *apdu;
  return m;
}

}  // namespace mosaicor::bacnet
