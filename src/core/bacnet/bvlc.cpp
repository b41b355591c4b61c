/*
 * Wraps an NPDU in the four-byte BACnet/IP link header and takes such a header off again,
 * returning nothing for datagrams it cannot use.
 */
#include "core/bacnet/bvlc.h"

#include "core/bacnet/byte_reader.h"

namespace mosaicor::bacnet {

std::string encode_bvlc(Bvlc_Function function, std::string_view npdu) {
  std::string out;
  put_u8(out, 0x81);
  put_u8(out, static_cast<std::uint8_t>(function));
  // The length field counts the four header bytes too: a 10-byte NPDU gives 14, written as 00 0E.
  put_be16(out, static_cast<std::uint32_t>(npdu.size() + 4));
  out.append(npdu);
  return out;
}

std::optional<Bvlc_Frame> decode_bvlc(std::string_view datagram) {
  Byte_Reader in(datagram);
  const std::uint8_t type = in.u8();
  const std::uint8_t function = in.u8();
  const std::uint16_t length = in.u16();
  if (!in.ok() || type != 0x81 || length != datagram.size()) return std::nullopt;
  Bvlc_Frame f;
  f.function = static_cast<Bvlc_Function>(function);
  switch (f.function) {
    case Bvlc_Function::Result:
      f.result_code = in.u16();
      break;
    case Bvlc_Function::Forwarded_Npdu: {
      const std::uint32_t address = in.u32();
      const std::uint16_t port = in.u16();
      f.forwarded_from = Ip_Endpoint{address, port};
      f.npdu = in.rest();
      break;
    }
    case Bvlc_Function::Original_Unicast:
    case Bvlc_Function::Original_Broadcast:
      f.npdu = in.rest();
      break;
    default:
      return std::nullopt;
  }
  // A body cut short gets past the length check above: 81 00 00 04 states its size correctly but
  // holds no result code.
  if (!in.ok()) return std::nullopt;
  return f;
}

}  // namespace mosaicor::bacnet
