#include "core/bacnet/answer_check.h"

#include "core/bacnet/value_text.h"

namespace mosaicor::bacnet {
namespace {

bool is_answer(Pdu_Type t) {
  return t == Pdu_Type::Simple_Ack || t == Pdu_Type::Complex_Ack || t == Pdu_Type::Error ||
         t == Pdu_Type::Reject || t == Pdu_Type::Abort;
}

// The APDU's length on the wire: its header and its service data.
std::size_t apdu_length(const Apdu& a) {
  // A segmented ComplexACK has two more header bytes, the sequence number and the window size. The
  // other answers have three: type, invoke ID, and service choice or reason.
  const std::size_t header = a.type == Pdu_Type::Complex_Ack && a.segmented ? 5 : 3;
  return header + a.service_data.size();
}

// "network 5 mac 0x0C", as a device address names it.
std::string network_text(const std::optional<Network_Address>& n) {
  if (!n) return "no network";
  const std::string t = Device_Address{Ip_Endpoint{}, n}.text();
  // Four past the match is the blank before the number, so " net 5 mac 0x0C" gives "network 5 mac
  // 0x0C".
  return "network" + t.substr(t.find(" net ") + 4);
}

Confirmed_Result bad_answer(std::string why) {
  Confirmed_Result r;
  r.outcome = Outcome::Bad_Answer;
  r.message = std::move(why);
  return r;
}

Property_Read bad_read(std::string why) {
  Property_Read r;
  r.outcome = Outcome::Bad_Answer;
  r.message = std::move(why);
  return r;
}

}  // namespace

// An empty text means the message fits the request; otherwise the text is a phrase that says what
// differs.
std::string answer_mismatch(const Message& m, const Confirmed_Request& asked, Object_Type_Text object_type_text) {
  if (!is_answer(m.apdu.type)) return "not an answer";
  if (!(m.from.ip == asked.to.ip)) return "from another device (" + m.from.ip.text() + ")";
  // Behind a router the device's network and address arrive as the source; a device reached
  // directly sends none, so a source there is another device's answer passed on.
  if (m.from.routed != asked.to.routed)
    return "from " + network_text(m.from.routed) + " where " + network_text(asked.to.routed) + " was asked";
  // Reject and Abort carry a reason but no service choice, so there is no service to compare.
  const bool has_service = m.apdu.type != Pdu_Type::Reject && m.apdu.type != Pdu_Type::Abort;
  if (has_service && m.apdu.service != asked.service)
    return "for service " + std::to_string(m.apdu.service) + " where " + std::to_string(asked.service) + " was asked";
  // A segment may hold just a part of the acknowledgement, so the property is compared only when
  // the answer came whole.
  if (m.apdu.type == Pdu_Type::Complex_Ack && !m.apdu.segmented && asked.service == service::kReadProperty) {
    const std::optional<Property_Ref> ref = decode_read_property(asked.data);
    const std::optional<Read_Property_Ack> ack = decode_read_property_ack(m.apdu.service_data);
    // An ACK that cannot be read is the request's (and unusable); one that names another
    // property answers another request.
    if (ref && ack && !(ack->ref == *ref))
      return "about " + object_type_text(ack->ref.object.type) + " " + std::to_string(ack->ref.object.instance) +
             " property " + std::to_string(ack->ref.property) +
             (ack->ref.index == kWholeArray ? "" : " [" + std::to_string(ack->ref.index) + "]");
  }
  return {};
}

Answer_Read read_answer(const Message& m, const Confirmed_Request& asked, std::uint16_t max_apdu) {
  Answer_Read out;
  Confirmed_Result& r = out.result;
  // The size counts the header too: with 480 announced, 477 data bytes in an unsegmented answer
  // still fit and 478 do not.
  if (apdu_length(m.apdu) > max_apdu)
    return {bad_answer("an answer of " + std::to_string(apdu_length(m.apdu)) + " bytes where at most " +
                       std::to_string(max_apdu) + " were announced"),
            {}};
  switch (m.apdu.type) {
    case Pdu_Type::Simple_Ack:
      r.outcome = Outcome::Ack;
      break;
    case Pdu_Type::Complex_Ack:
      if (m.apdu.segmented) {
        // Segments were not asked for: stop the device sending more.
        out.reply = encode_message(abort_pdu(m.apdu.invoke_id, kAbortSegmentationNotSupported, false), asked.to.routed);
        // The caller sees the same abort reason that the reply gives the device, and the segment's
        // data is dropped.
        r.outcome = Outcome::Abort;
        r.reason = kAbortSegmentationNotSupported;
      } else {
        r.outcome = Outcome::Ack;
        r.data = std::string(m.apdu.service_data);
      }
      break;
    case Pdu_Type::Error:
      if (std::optional<Error_Info> e = decode_error(m.apdu.service_data)) {
        r.outcome = Outcome::Error;
        r.error = *e;
      } else {
        r = bad_answer("an Error answer without a readable error class and code");
      }
      break;
    // Reject and Abort end here. Any type that is not an answer would be reported as Abort, which
    // is why answer_mismatch has to come first.
    default:
      r.outcome = m.apdu.type == Pdu_Type::Reject ? Outcome::Reject : Outcome::Abort;
      r.reason = m.apdu.reason;
      break;
  }
  return out;
}

Property_Read read_property_result(const Confirmed_Result& r, const Property_Ref& asked, Values_Asked values) {
  Property_Read out;
  out.outcome = r.outcome;
  out.error = r.error;
  out.reason = r.reason;
  out.message = r.message;
  if (r.outcome != Outcome::Ack) return out;
  const std::optional<Read_Property_Ack> ack = decode_read_property_ack(r.data);
  if (!ack) return bad_read("a ReadProperty answer that cannot be read");
  if (!(ack->ref == asked)) return bad_read("a ReadProperty answer about another object or property");
  // An element of a structured array (a daily schedule, a special event) is one element
  // however many tagged items it takes.
  const bool structured = ack->skipped > 0;
  const bool one_value = values == Values_Asked::One || (asked.index != kWholeArray && !structured);
  if (one_value && ack->values.size() != 1)
    return bad_read(std::to_string(ack->values.size()) + " values where one was asked");
  out.values = ack->values;
  out.items = ack->items;
  return out;
}

}  // namespace mosaicor::bacnet
