// Which answer a confirmed request takes, and what it makes of it: the one rule of the
// client and the twin. Each case is one datagram a device might send to a ReadProperty of
// Analog Value 1's present value, asked directly or through a router.
#include <gtest/gtest.h>

#include <cmath>

#include "core/bacnet/answer_check.h"
#include "core/bacnet/bvlc.h"
#include "core/bacnet/npdu.h"
#include "core/editors/bacnet_table_names.h"

namespace mosaicor::bacnet {
namespace {

const Ip_Endpoint kDevice{0x7F000002, 47808};
const Property_Ref kAsked{{2, 1}, property::kPresentValue};
const Network_Address kBehind{5, std::string(1, '\x0C')};

// The default id 9 is the invoke id of every PDU in the table. The request below names no id, so
// the cases differ in sender, route, service and content, not in id matching.
std::string ack(const Property_Ref& ref, const std::vector<Value>& values, std::uint8_t id = 9) {
  // The encoded data is a temporary that lives to the end of this statement, long enough for
  // encode_apdu to copy it into the result.
  return encode_apdu(complex_ack(id, service::kReadProperty, encode_read_property_ack(ref, values)));
}

// A source is what a router adds for a station behind it; left out, the datagram reads as sent by
// the device itself.
std::string datagram(const std::string& apdu, const std::optional<Network_Address>& source = std::nullopt) {
  Npdu n;
  n.source = source;
  return encode_bvlc(Bvlc_Function::Original_Unicast, encode_npdu(n, apdu));
}

struct Case {
  const char* what;
  std::string bytes;
  Ip_Endpoint from = kDevice;
  bool routed = false;      // asked through a router
  const char* mismatch;     // empty: the request's answer
  // The defaults from here on let a case that is refused, or accepted with a plain value, end
  // after its mismatch text.
  Outcome outcome = Outcome::Ack;
  const char* message = "";  // of the read's result
};

TEST(AnswerCheck, OnlyTheAnswerAskedForIsTaken) {
  const Value real = Value::of_real(21.5f);
  // Each copy differs from kAsked in one field, so a refusal can only come from that field.
  Property_Ref other_object = kAsked, other_property = kAsked, element = kAsked;
  other_object.object.instance = 2;
  other_property.property = property::kObjectName;
  element.index = 1;
  Apdu segmented = complex_ack(9, service::kReadProperty, "");
  segmented.segmented = true;
  // Held in a named variable because the Apdu keeps only a view of its service data and is not
  // encoded until the table is built.
  const std::string segment_data = encode_read_property_ack(kAsked, {real});
  segmented.service_data = segment_data;
  // An answer that matches the request but is segmented, too long or unreadable has an empty
  // mismatch: it ends the request with Abort or Bad_Answer. A non-empty mismatch marks a datagram
  // that belongs to something else.
  const Case cases[] = {
      {"the answer", datagram(ack(kAsked, {real})), kDevice, false, ""},
      {"through the router", datagram(ack(kAsked, {real}), kBehind), kDevice, true, ""},
      {"another device", datagram(ack(kAsked, {real})), {0x7F000003, 47808}, false, "from another device"},
      {"another port", datagram(ack(kAsked, {real})), {0x7F000002, 47809}, false, "from another device"},
      {"a source network when asked directly", datagram(ack(kAsked, {real}), kBehind), kDevice, false,
       "from network 5 mac 0x0C where no network was asked"},
      {"no source network behind a router", datagram(ack(kAsked, {real})), kDevice, true,
       "from no network where network 5 mac 0x0C was asked"},
      {"another station of the network", datagram(ack(kAsked, {real}), Network_Address{5, "\x0D"}), kDevice, true,
       "from network 5 mac 0x0D where network 5 mac 0x0C was asked"},
      {"another service", datagram(encode_apdu(simple_ack(9, service::kWriteProperty))), kDevice, false,
       "for service 15 where 12 was asked"},
      {"another object", datagram(ack(other_object, {real})), kDevice, false, "about Analog Value 2 property 85"},
      {"another property", datagram(ack(other_property, {real})), kDevice, false, "about Analog Value 1 property 77"},
      {"an array element", datagram(ack(element, {real})), kDevice, false, "about Analog Value 1 property 85 [1]"},
      {"a request", datagram(encode_apdu(confirmed_request(9, service::kReadProperty, ""))), kDevice, false,
       "not an answer"},
      {"segmented", datagram(encode_apdu(segmented)), kDevice, false, "", Outcome::Abort},
      {"two values", datagram(ack(kAsked, {real, real})), kDevice, false, "", Outcome::Bad_Answer,
       "2 values where one was asked"},
      {"no value", datagram(ack(kAsked, {})), kDevice, false, "", Outcome::Bad_Answer, "0 values where one was asked"},
      {"too long", datagram(ack(kAsked, {Value::of_octets(std::string(1480, 'x'))})), kDevice, false, "",
       Outcome::Bad_Answer, "an answer of 1496 bytes where at most 1476 were announced"},
      {"an unreadable ACK", datagram(encode_apdu(complex_ack(9, service::kReadProperty, "\x0C"))), kDevice, false, "",
       Outcome::Bad_Answer, "a ReadProperty answer that cannot be read"},
      {"an unreadable Error", datagram(encode_apdu(error_pdu(9, service::kReadProperty, "\x91"))), kDevice, false, "",
       Outcome::Bad_Answer, "an Error answer without a readable error class and code"},
      {"an Error", datagram(encode_apdu(error_pdu(9, service::kReadProperty, encode_error({1, 31})))), kDevice, false,
       "", Outcome::Error},
      {"a Reject", datagram(encode_apdu(reject_pdu(9, 0))), kDevice, false, "", Outcome::Reject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Confirmed_Request asked{{kDevice, std::nullopt}, service::kReadProperty, encode_read_property(kAsked)};
    // Set apart: MinGW's GCC 12 at -O3 takes an optional made in a conditional for uninitialized.
    if (c.routed) asked.to.routed = kBehind;
    // The sender is passed beside the bytes, as a socket reports it, which lets two cases change
    // only the address or the port.
    const std::optional<Message> m = decode_message(c.bytes, c.from);
    ASSERT_TRUE(m);
    const std::string mismatch = answer_mismatch(*m, asked, object_type_text);
    // Position 0 makes the expected text a prefix, so the message may carry more detail after it.
    EXPECT_EQ(mismatch.find(c.mismatch), 0u) << mismatch;
    // A datagram that is not the request's answer has no result to read.
    if (*c.mismatch) continue;
    // 1476 is the APDU size limit. The "too long" case reaches 1496: 3 bytes of header, 5 for the
    // object, 2 for the property, 2 for the enclosing tags, 4 for the octet string's tag and
    // length, and 1480 of data.
    const Answer_Read a = read_answer(*m, asked, 1476);
    EXPECT_EQ(a.reply.empty(), c.outcome != Outcome::Abort) << "an Abort stops a segmented answer";
    // Works on the result that read_answer produced; asking for One is what turns zero or two
    // well-formed values into a Bad_Answer.
    const Property_Read read = read_property_result(a.result, kAsked, Values_Asked::One);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.message, c.message);
    if (read.ok()) {
      ASSERT_EQ(read.values.size(), 1u);
      // 21.5 has an exact binary form, so comparing floats for equality is sound here.
      EXPECT_EQ(read.values[0].real, 21.5f);
    }
  }
}

}  // namespace
}  // namespace mosaicor::bacnet
