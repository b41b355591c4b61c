/*
 * Turns APDU headers into bytes and back. encode_apdu and decode_apdu walk the fields of each PDU
 * type in the same order, so a change of layout has to be made in both. The decoder does not test
 * single reads: the Byte_Reader remembers a read past the end, and one check at the end turns it
 * into nullopt. The builders at the bottom fill an Apdu that encode_apdu can write. Service data
 * is held as a view, so the bytes behind it have to outlive the Apdu.
 */
#include "core/bacnet/apdu.h"

#include "core/bacnet/byte_reader.h"

namespace mosaicor::bacnet {
namespace {

// Flag bits in the low half of the first octet; the PDU type fills the high half. A segmented
// Complex_Ack with more to follow starts with 0x30 | 0x08 | 0x04 = 0x3C.
constexpr std::uint8_t kSegmented = 0x08;
constexpr std::uint8_t kMoreFollows = 0x04;
constexpr std::uint8_t kSegmentedResponseAccepted = 0x02;

}  // namespace

std::uint16_t max_apdu_of_code(std::uint8_t code) {
  static constexpr std::uint16_t sizes[] = {50, 128, 206, 480, 1024, 1476};
  return code < 6 ? sizes[code] : 50;
}

std::uint8_t code_of_max_apdu(std::uint32_t bytes) {
  // Climbs to the largest code whose size fits: 1000 bytes stop at code 3 (480), since code 4
  // needs 1024. The bound of 5 matters because higher codes map back to 50 and would pass the size
  // test. Fewer than 50 bytes still give code 0.
  std::uint8_t code = 0;
  while (code < 5 && max_apdu_of_code(code + 1) <= bytes) ++code;
  return code;
}

std::string encode_apdu(const Apdu& h) {
  std::string out;
  std::uint8_t first = static_cast<std::uint8_t>(static_cast<std::uint8_t>(h.type) << 4);
  switch (h.type) {
    case Pdu_Type::Confirmed_Request:
      if (h.segmented) first |= kSegmented;
      if (h.more_follows) first |= kMoreFollows;
      if (h.segmented_response_accepted) first |= kSegmentedResponseAccepted;
      put_u8(out, first);
      // Two codes share this octet: segments in bits 4 to 6, APDU size in the low four. The masks
      // keep an oversized code from spilling into its neighbour.
      put_u8(out, ((h.max_segments_code & 0x07) << 4) | (h.max_apdu_code & 0x0F));
      put_u8(out, h.invoke_id);
      // These two octets exist only under the segmented flag, which is how the decoder knows
      // whether the service comes next.
      if (h.segmented) {
        put_u8(out, h.sequence_number);
        put_u8(out, h.window_size);
      }
      put_u8(out, h.service);
      break;
    case Pdu_Type::Unconfirmed_Request:
      put_u8(out, first);
      put_u8(out, h.service);
      break;
    case Pdu_Type::Simple_Ack:
    case Pdu_Type::Error:
      put_u8(out, first);
      put_u8(out, h.invoke_id);
      put_u8(out, h.service);
      break;
    case Pdu_Type::Complex_Ack:
      if (h.segmented) first |= kSegmented;
      if (h.more_follows) first |= kMoreFollows;
      put_u8(out, first);
      put_u8(out, h.invoke_id);
      if (h.segmented) {
        put_u8(out, h.sequence_number);
        put_u8(out, h.window_size);
      }
      put_u8(out, h.service);
      break;
    case Pdu_Type::Segment_Ack:
      put_u8(out, first | (h.from_server ? 0x01 : 0));
      put_u8(out, h.invoke_id);
      put_u8(out, h.sequence_number);
      put_u8(out, h.window_size);
      break;
    case Pdu_Type::Reject:
      put_u8(out, first);
      put_u8(out, h.invoke_id);
      put_u8(out, h.reason);
      break;
    case Pdu_Type::Abort:
      put_u8(out, first | (h.from_server ? 0x01 : 0));
      put_u8(out, h.invoke_id);
      put_u8(out, h.reason);
      break;
  }
  out.append(h.service_data);
  return out;
}

std::optional<Apdu> decode_apdu(std::string_view bytes) {
  Byte_Reader in(bytes);
  const std::uint8_t first = in.u8();
  // Values 8 to 15 have no Pdu_Type, so they go before the cast. Empty input reads as 0, passes
  // here as a Confirmed_Request and is caught by the ok() check at the end.
  if ((first >> 4) > 7) return std::nullopt;
  Apdu h;
  h.type = static_cast<Pdu_Type>(first >> 4);
  switch (h.type) {
    case Pdu_Type::Confirmed_Request: {
      h.segmented = first & kSegmented;
      h.more_follows = first & kMoreFollows;
      h.segmented_response_accepted = first & kSegmentedResponseAccepted;
      const std::uint8_t sizes = in.u8();
      h.max_segments_code = (sizes >> 4) & 0x07;
      h.max_apdu_code = sizes & 0x0F;
      h.invoke_id = in.u8();
      if (h.segmented) {
        h.sequence_number = in.u8();
        h.window_size = in.u8();
      }
      h.service = in.u8();
      break;
    }
    case Pdu_Type::Unconfirmed_Request:
      h.service = in.u8();
      break;
    case Pdu_Type::Simple_Ack:
    case Pdu_Type::Error:
      h.invoke_id = in.u8();
      h.service = in.u8();
      break;
    case Pdu_Type::Complex_Ack:
      h.segmented = first & kSegmented;
      h.more_follows = first & kMoreFollows;
      h.invoke_id = in.u8();
      if (h.segmented) {
        h.sequence_number = in.u8();
        h.window_size = in.u8();
      }
      h.service = in.u8();
      break;
    case Pdu_Type::Segment_Ack:
      h.from_server = first & 0x01;
      h.invoke_id = in.u8();
      h.sequence_number = in.u8();
      h.window_size = in.u8();
      break;
    case Pdu_Type::Reject:
    case Pdu_Type::Abort:
      h.from_server = first & 0x01;
      h.invoke_id = in.u8();
      h.reason = in.u8();
      break;
  }
  // Takes what is left, possibly nothing. After a failed read this is empty, and the next check
  // drops the header.
  h.service_data = in.rest();
  if (!in.ok()) return std::nullopt;
  return h;
}

// Each header names only what its type carries; the rest keeps Apdu's defaults.
Apdu confirmed_request(std::uint8_t invoke_id, std::uint8_t service, std::string_view data,
                       std::uint8_t max_apdu_code) {
  // segmented_response_accepted stays false, so the request says that its answer has to come
  // unsegmented.
  return {.type = Pdu_Type::Confirmed_Request, .max_apdu_code = max_apdu_code, .invoke_id = invoke_id,
          .service = service, .service_data = data};
}

Apdu unconfirmed_request(std::uint8_t service, std::string_view data) {
  return {.type = Pdu_Type::Unconfirmed_Request, .service = service, .service_data = data};
}

Apdu simple_ack(std::uint8_t invoke_id, std::uint8_t service) {
  return {.type = Pdu_Type::Simple_Ack, .invoke_id = invoke_id, .service = service};
}

Apdu complex_ack(std::uint8_t invoke_id, std::uint8_t service, std::string_view data) {
  return {.type = Pdu_Type::Complex_Ack, .invoke_id = invoke_id, .service = service, .service_data = data};
}

Apdu error_pdu(std::uint8_t invoke_id, std::uint8_t service, std::string_view data) {
  return {.type = Pdu_Type::Error, .invoke_id = invoke_id, .service = service, .service_data = data};
}

Apdu reject_pdu(std::uint8_t invoke_id, std::uint8_t reason) {
  return {.type = Pdu_Type::Reject, .invoke_id = invoke_id, .reason = reason};
}

// from_server is true when the side that serves the request aborts it; a client that stops an
// answer passes false.
Apdu abort_pdu(std::uint8_t invoke_id, std::uint8_t reason, bool from_server) {
  return {.type = Pdu_Type::Abort, .invoke_id = invoke_id, .reason = reason, .from_server = from_server};
}

}  // namespace mosaicor::bacnet
