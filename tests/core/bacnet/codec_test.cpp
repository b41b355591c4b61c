// Encodings checked against the byte layouts of the BACnet encoding rules (the worked
// examples of ReadProperty, ReadPropertyMultiple and WriteProperty among them).
#include <gtest/gtest.h>

#include <cmath>

#include "core/bacnet/apdu.h"
#include "core/bacnet/application_value.h"
#include "core/bacnet/message.h"
#include "core/bacnet/services.h"
#include "core/bacnet/tags.h"
#include "core/bacnet/value_text.h"
#include "core/editors/bacnet_table_names.h"

namespace mosaicor::bacnet {
namespace {

// Turns upper-case hex digits into bytes, two at a time, and skips other characters, so "21 48"
// gives 0x21 0x48. Lower-case digits are skipped as well, and an odd last digit is dropped.
std::string hex(std::string_view text) {
  std::string out;
  // The high half waiting for its partner; -1 means that none is waiting.
  int nibble = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (nibble < 0) nibble = v;
    else out.push_back(static_cast<char>(nibble * 16 + v)), nibble = -1;
  }
  return out;
}

std::string encoded(const Value& v) {
  std::string out;
  put_value(out, v);
  return out;
}

TEST(BacnetValues, EncodeAndDecodeEachApplicationType) {
  struct Case {
    Value value;
    const char* bytes;
    const char* text;
  };
  // The first byte holds the tag number in its high half and the length in its low half: 21 48 is
  // Unsigned, one byte, 0x48 = 72. A low half of 5 moves the length to the next byte, and a
  // Boolean keeps its value there. Signed 128 takes two bytes because 80 alone would read as -128.
  // The date's year counts from 1900: 0x7C is 124, so 2024.
  const Case cases[] = {
      {Value::null(), "00", "NULL"},
      {Value::of_boolean(true), "11", "TRUE"},
      {Value::of_boolean(false), "10", "FALSE"},
      {Value::of_unsigned(72), "21 48", "72"},
      {Value::of_unsigned(256), "22 01 00", "256"},
      {Value::of_unsigned(0xFFFFFFFFFFull), "25 05 FF FF FF FF FF", "1099511627775"},
      {Value::of_signed(-1), "31 FF", "-1"},
      {Value::of_signed(128), "32 00 80", "128"},
      {Value::of_signed(-129), "32 FF 7F", "-129"},
      {Value::of_real(72.3f), "44 42 90 99 9A", "72.3"},
      {Value::of_real(9.5f), "44 41 18 00 00", "9.5"},
      {Value::of_double(1.5), "55 08 3F F8 00 00 00 00 00 00", "1.5"},
      {Value::of_octets(hex("12 34")), "62 12 34", "1234"},
      {Value::of_text("Hello"), "75 06 00 48 65 6C 6C 6F", "Hello"},
      {Value::of_bits(hex("B0"), 3), "82 03 B0", "10110"},
      {Value::of_enumerated(0), "91 00", "0"},
      {Value::of_date(2024, 5, 1, 3), "A4 7C 05 01 03", "2024-05-01"},
      {Value::of_time(12, 30, 5, 0), "B4 0C 1E 05 00", "12:30:05.00"},
      {Value::of_object({0, 3}), "C4 00 00 00 03", "Analog Input 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::string bytes = hex(c.bytes);
    EXPECT_EQ(encoded(c.value), bytes);
    Byte_Reader in(bytes);
    const std::optional<Value> back = read_value(in);
    ASSERT_TRUE(back);
    // Checks that the value took up exactly its own bytes, since a list is read by starting the
    // next value where the last one ended.
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(*back, c.value);
    EXPECT_EQ(value_text(*back), c.text);
  }
}

TEST(BacnetValues, CharacterSetsAndLongLengths) {
  // ISO 8859-1 and UCS-2 come out as UTF-8.
  struct Case {
    // The length 05 covers the character set byte and four bytes of text. In the set ISO 8859-1
    // the byte E9 becomes the two bytes C3 A9. The sequence C0 80 is invalid in UTF-8, and each of
    // its bytes is replaced. The expected literal is split before "B", as the compiler would
    // otherwise read that letter as part of the hex escape.
    const char* bytes;
    std::string text;
  } cases[] = {{"75 05 05 43 61 66 E9", "Caf\xC3\xA9"},
               {"75 05 04 00 41 20 AC", "A\xE2\x82\xAC"},
               // A device's malformed text goes no further: each invalid part is U+FFFD.
               {"75 05 00 41 C0 80 42", "A\xEF\xBF\xBD\xEF\xBF\xBD" "B"},
               {"75 05 04 00 41 D8 00", "A\xEF\xBF\xBD"}};  // a lone UCS-2 surrogate
  for (const auto& c : cases) {
    const std::string bytes = hex(c.bytes);
    Byte_Reader in(bytes);
    const std::optional<Value> v = read_value(in);
    ASSERT_TRUE(v) << c.bytes;
    EXPECT_EQ(v->bytes, c.text);
  }
  // Lengths of 254 and more take the two-byte form.
  const std::string long_text(299, 'x');
  const std::string bytes = encoded(Value::of_text(long_text));
  // The character set byte counts as well: 299 + 1 = 300 = 0x012C, and FE announces that two
  // length bytes follow.
  EXPECT_EQ(bytes.substr(0, 4), hex("75 FE 01 2C"));
  Byte_Reader in(bytes);
  EXPECT_EQ(read_value(in)->bytes, long_text);
}

TEST(BacnetValues, MalformedValuesAreRefused) {
  for (const char* bytes : {
           "",                // nothing
           "44 42 90 99",     // Real cut short
           "43 42 90 99",     // Real of three bytes
           "29 00 00 00 00 00 00 00 00 00",  // Unsigned of nine bytes
           "20",              // Unsigned of no byte
           "75 FE 01",        // length cut short
           "75 FF 7F FF FF FF 00",  // length far past the end
           "72 09 41",        // unknown character set
           "82 08 FF",        // Bit String with eight unused bits
           "0C 00 00 00 05",  // a context tag where a value belongs
           "D0",              // reserved application tag 13
           "16",              // Boolean with length 6
       }) {
    SCOPED_TRACE(bytes);
    const std::string data = hex(bytes);
    Byte_Reader in(data);
    EXPECT_FALSE(read_value(in));
    // The reader has to keep the failure too, so a caller that reads several parts can check it
    // once at the end.
    EXPECT_FALSE(in.ok());
  }
}

TEST(BacnetFrames, WhoIsAndIAmAsOnTheWire) {
  // The last argument asks for a broadcast, which shows in the second byte: 0B here, 0A in the
  // unicast requests below. The 00 08 after it is the length of the whole datagram.
  EXPECT_EQ(encode_message(unconfirmed_request(service::kWhoIs, ""), std::nullopt, true),
            hex("81 0B 00 08 01 00 10 08"));
  const std::string ranged = encode_who_is({1000, 2000});
  // Each limit has a context tag, 0A for the low and 1A for the high, with two bytes of number: 03
  // E8 is 1000 and 07 D0 is 2000.
  EXPECT_EQ(ranged, hex("0A 03 E8 1A 07 D0"));
  EXPECT_EQ(decode_who_is(ranged)->high, 2000u);
  EXPECT_FALSE(decode_who_is(hex("0A 03 E8")));  // a low limit without a high one

  // An object id packs the type into the top 10 bits and the instance into the low 22: type 8
  // gives 02 00 00 00, and 1234 = 0x4D2 fills the end.
  const std::string i_am = hex("C4 02 00 04 D2 22 05 C4 91 03 22 01 04");
  EXPECT_EQ(encode_i_am({1234, 1476, 3, 260}), i_am);
  const std::optional<I_Am> d = decode_i_am(i_am);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->device_instance, 1234u);
  EXPECT_EQ(d->max_apdu, 1476u);
  EXPECT_EQ(d->segmentation, 3);
  EXPECT_EQ(d->vendor_id, 260u);
  // Only the type bits differ from the bytes above: 00 in place of 02 makes it object type 0.
  EXPECT_FALSE(decode_i_am(hex("C4 00 00 04 D2 22 05 C4 91 03 22 01 04")));  // not a device
}

TEST(BacnetFrames, ReadPropertyRequestAndAnswers) {
  const Property_Ref pv{{0, 5}, property::kPresentValue};
  const std::string request = encode_message(
      confirmed_request(1, service::kReadProperty, encode_read_property(pv)), std::nullopt);
  // The 04 after the protocol version says that a reply is expected. The APDU starts at 00 05 01
  // 0C: confirmed request, size code 5, invoke id 1, service 12. Object and property follow as
  // context tags 0 and 1.
  EXPECT_EQ(request, hex("81 0A 00 11 01 04 00 05 01 0C 0C 00 00 00 05 19 55"));
  const std::optional<Message> m = decode_message(request, {0x7F000002, 47808});
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->expecting_reply);
  EXPECT_EQ(m->apdu.type, Pdu_Type::Confirmed_Request);
  EXPECT_EQ(m->apdu.invoke_id, 1);
  EXPECT_EQ(m->apdu.max_apdu_code, 5);
  EXPECT_EQ(decode_read_property(m->apdu.service_data), pv);

  const Property_Ref element{{8, 7}, property::kObjectList, 3};
  // The array index is a third tag, 29 03, and is written only when one element is meant; the
  // request above goes without it.
  EXPECT_EQ(encode_read_property(element), hex("0C 02 00 00 07 19 4C 29 03"));
  EXPECT_EQ(decode_read_property(encode_read_property(element)), element);

  // 3E and 3F open and close the list of values, so its end is found by the closing tag and not by
  // a length.
  const std::string ack = hex("0C 00 00 00 05 19 55 3E 44 42 90 99 9A 3F");
  EXPECT_EQ(encode_read_property_ack(pv, {Value::of_real(72.3f)}), ack);
  const std::optional<Read_Property_Ack> a = decode_read_property_ack(ack);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ref, pv);
  ASSERT_EQ(a->values.size(), 1u);
  EXPECT_EQ(a->values[0].real, 72.3f);

  // A structured value inside the list is skipped, not mistaken for the end.
  const std::optional<Read_Property_Ack> structured =
      decode_read_property_ack(hex("0C 00 00 00 05 19 55 3E 0E 21 01 0F 21 02 3F"));
  ASSERT_TRUE(structured);
  // The whole group between 0E and 0F counts as one skipped value, and the 1 inside it is not
  // taken; the value that remains is the 2.
  EXPECT_EQ(structured->skipped, 1);
  EXPECT_EQ(structured->values.size(), 1u);
}

TEST(BacnetFrames, ApduHeadersOfEveryAnswer) {
  struct Case {
    Apdu apdu;
    const char* bytes;
  };
  const std::string unknown_object = encode_error({1, 31});  // the APDU keeps a view of it
  // The high half of the first byte is the PDU type. In 71 the low bit says that the server sent
  // the Abort, which from_server has to carry both ways.
  const Case cases[] = {
      {simple_ack(1, service::kWriteProperty), "20 01 0F"},
      {complex_ack(1, service::kReadProperty, ""), "30 01 0C"},
      {error_pdu(1, service::kReadProperty, unknown_object), "50 01 0C 91 01 91 1F"},
      {reject_pdu(1, kRejectUnrecognizedService), "60 01 09"},
      {abort_pdu(1, kAbortSegmentationNotSupported, true), "71 01 04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(encode_apdu(c.apdu), hex(c.bytes));
    const std::string bytes = hex(c.bytes);
    const std::optional<Apdu> back = decode_apdu(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, c.apdu.type);
    EXPECT_EQ(back->invoke_id, 1);
    EXPECT_EQ(back->reason, c.apdu.reason);
    EXPECT_EQ(back->from_server, c.apdu.from_server);
  }
  EXPECT_EQ(decode_error(hex("91 01 91 1F")), (Error_Info{1, 31}));
  EXPECT_EQ(error_text({1, 31}), "object / unknown-object (1/31)");
  // A segmented Complex Ack carries sequence number and window size before the service.
  const std::string segmented = hex("3C 05 00 04 0C AA");
  const std::optional<Apdu> seg = decode_apdu(segmented);
  ASSERT_TRUE(seg);
  EXPECT_TRUE(seg->segmented);
  EXPECT_EQ(seg->service, service::kReadProperty);
  EXPECT_EQ(seg->service_data, hex("AA"));
  // In order: nothing at all, no invoke id, no service, a request without its service, and a PDU
  // type of 8, where the last one defined is 7.
  for (const char* cut : {"", "30", "30 01", "00 05 01", "80 01"}) {
    const std::string bytes = hex(cut);
    EXPECT_FALSE(decode_apdu(bytes)) << cut;
  }
}

TEST(BacnetFrames, RoutedDestinationAndSource) {
  // The tables' Destination columns: network 5, MAC 0x0C behind a router.
  const Network_Address station{5, hex("0C")};
  const std::string request =
      encode_message(confirmed_request(7, service::kReadProperty, ""), station);
  // The 24 joins 20 for a destination with 04 for a reply expected. Network 00 05, MAC length 01,
  // MAC 0C and the hop count FF come next, and only then the APDU.
  EXPECT_EQ(request, hex("81 0A 00 0F 01 24 00 05 01 0C FF 00 05 07 0C"));

  // The answer comes from the router with the station as its source.
  const std::string answer = hex("81 0A 00 0D 01 08 00 05 01 0C 20 07 0F");
  const std::optional<Message> m = decode_message(answer, {0x0A000001, 47808});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->from.routed, station);
  EXPECT_EQ(m->apdu.type, Pdu_Type::Simple_Ack);

  // A forwarded NPDU names its first sender.
  const std::string forwarded = hex("81 04 00 0F 7F 00 00 05 BA C0 01 00 20 07 0F");
  const std::optional<Message> f = decode_message(forwarded, {0x0A000001, 47808});
  ASSERT_TRUE(f);
  // The address and port carried in the datagram replace the endpoint passed to decode_message, so
  // a reply goes to the first sender and not to the forwarder.
  EXPECT_EQ(f->from.ip, (Ip_Endpoint{0x7F000005, 47808}));

  for (const char* bad : {
           "81 0A 00 0A 01 00 20 07 0F",  // length field one more than the datagram
           "82 0A 00 08 01 00 20 07",     // not BACnet/IP
           "81 0A 00 08 02 00 20 07",     // protocol version 2
           "81 0A 00 0A 01 20 00 05 09 0C",  // destination MAC of nine bytes
           "81 0A 00 0A 01 08 00 05 00 20",  // source without a MAC
           "81 0A 00 07 01 80 01",        // router traffic
           "81 00 00 06 00 00",           // link result
       }) {
    const std::string bytes = hex(bad);
    EXPECT_FALSE(decode_message(bytes, {})) << bad;
  }
}

TEST(BacnetFrames, ReadPropertyMultipleBothDirections) {
  const std::vector<Read_Access> specs{{{0, 16}, {{property::kPresentValue}, {103}}}};
  // 1E and 1F enclose the properties of one object. Each is a tag 09 with its number: 55 is 85, 67
  // is 103.
  const std::string request = hex("0C 00 00 00 10 1E 09 55 09 67 1F");
  EXPECT_EQ(encode_read_property_multiple(specs), request);
  const auto decoded = decode_read_property_multiple(request);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 1u);
  EXPECT_EQ((*decoded)[0].properties[1].property, 103u);

  // One value, one failing property (property / unknown-property).
  const std::string ack = hex("0C 00 00 00 10 1E 29 55 4E 44 42 90 99 9A 4F 29 67 5E 91 02 91 20 5F 1F");
  const auto results = decode_read_property_multiple_ack(ack);
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ((*results)[0].values.at(0).real, 72.3f);
  EXPECT_FALSE((*results)[0].error);
  EXPECT_EQ((*results)[1].error, (Error_Info{2, 32}));
  // Encoding the decoded results again must give the same bytes, the failed property included.
  EXPECT_EQ(encode_read_property_multiple_ack(*results), ack);

  EXPECT_FALSE(decode_read_property_multiple(hex("0C 00 00 00 10 1E 1F")));  // no property
  EXPECT_FALSE(decode_read_property_multiple_ack(hex("0C 00 00 00 10 1E 29 55 1F")));  // no result
}

TEST(BacnetFrames, WritePropertyWithPriority) {
  Write_Property w;
  w.ref = {{2, 1}, property::kPresentValue};
  w.values = {Value::of_real(180.0f)};
  w.priority = 8;
  // 00 80 00 01 is type 2, instance 1, and 43 34 00 00 is 180.0 as a Real. The priority follows
  // the closed list as 49 08.
  const std::string bytes = hex("0C 00 80 00 01 19 55 3E 44 43 34 00 00 3F 49 08");
  EXPECT_EQ(encode_write_property(w), bytes);
  const std::optional<Write_Property> back = decode_write_property(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ref, w.ref);
  EXPECT_EQ(back->values, w.values);
  EXPECT_EQ(back->priority, 8);
  // Priorities run from 1 to 16, so 0x11 = 17 is refused even though the bytes are well formed.
  EXPECT_FALSE(decode_write_property(hex("0C 00 80 00 01 19 55 3E 44 43 34 00 00 3F 49 11")));  // priority 17
  EXPECT_FALSE(decode_write_property(hex("0C 00 80 00 01 19 55 3E 44 43 34 00 00")));  // never closed
}

TEST(BacnetFrames, DeepNestingIsRefused) {
  // The 40 opening tags are matched by 40 closing ones, so the list is well formed apart from its
  // depth, and only a limit on nesting can refuse it.
  std::string deep = hex("0C 00 00 00 05 19 55 3E");
  for (int i = 0; i < 40; ++i) deep += hex("0E");
  for (int i = 0; i < 40; ++i) deep += hex("0F");
  deep += hex("3F");
  EXPECT_FALSE(decode_read_property_ack(deep));
}

}  // namespace
}  // namespace mosaicor::bacnet
