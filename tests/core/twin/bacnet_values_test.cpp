// Between the twin's rows and the BACnet codec: answers as the rows store them, values of a
// write row's data type, and where a compiled row's request goes.
#include <gtest/gtest.h>

#include "tests/core/twin/twin_rows.h"
#include "core/twin/bacnet_values.h"

namespace mosaicor::twin {
namespace {

using bacnet::Value;

TEST(TwinBacnetValues, AnswersBecomeTheValuesTheRowsStore) {
  // The stored types are fewer than the BACnet ones: unsigned, enumerated and boolean all become a
  // 64-bit unsigned number. For the Bit String, A0 is 1010 0000 and 5 unused bits leave 1, 0, 1.
  // The object {2, 5} is type 2 shifted left by 22 bits plus instance 5, 0x00800005, stored low
  // byte first; its zero bytes are why the string is given a length.
  const struct {
    Value answer;
    Field_Value stored;
  } cases[] = {
      {Value::of_real(21.5f), 21.5f},
      {Value::of_double(-2.5), -2.5},
      {Value::of_unsigned(7), std::uint64_t{7}},
      {Value::of_enumerated(1), std::uint64_t{1}},
      {Value::of_boolean(true), std::uint64_t{1}},
      {Value::of_signed(-4), std::int64_t{-4}},
      {Value::of_text("hall"), std::string("hall")},
      {Value::null(), Null_Value{}},
      // Bit 0 of a Bit String is the first octet's highest bit on the wire.
      {Value::of_bits(std::string("\xA0", 1), 5), Bit_List{true, false, true}},
      {Value::of_object({2, 5}), std::string("\x05\x00\x80\x00", 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(field_value_of(c.answer), c.stored) << value_text(c.stored);
}

TEST(TwinBacnetValues, WriteRowsSendTheirDataType) {
  // These are the application tags of BACnet. A stored value does not tell its BACnet type, so the
  // row's data type decides: the same 3 goes out as enumerated or as unsigned.
  constexpr std::uint8_t kBoolean = 1, kUnsigned = 2, kReal = 4, kBits = 8, kEnumerated = 9, kObjectId = 12;
  EXPECT_EQ(bacnet_value_of(23.5f, kReal), Value::of_real(23.5f));
  EXPECT_EQ(bacnet_value_of(std::uint64_t{1}, kBoolean), Value::of_boolean(true));
  EXPECT_EQ(bacnet_value_of(std::uint64_t{3}, kEnumerated), Value::of_enumerated(3));
  EXPECT_EQ(bacnet_value_of(std::uint64_t{3}, kUnsigned), Value::of_unsigned(3));
  EXPECT_EQ(bacnet_value_of(Bit_List{true, false, true}, kBits), Value::of_bits(std::string("\xA0", 1), 5));
  EXPECT_EQ(bacnet_value_of(std::string("\x05\x00\x80\x00", 4), kObjectId), Value::of_object({2, 5}));
  EXPECT_EQ(bacnet_value_of(Null_Value{}, 0), Value::null());
}

TEST(TwinBacnetValues, ARowsRequestGoesToItsDeviceOrThroughItsRouter) {
  BACnet_Record rec = test::bacnet_write(20, 2, 4, 2);
  rec.Device_Address = {5, 0, 0, 127};  // 127.0.0.5, as the record keeps it
  rec.Object_Type = 2;
  rec.Instance = 3;
  rec.Priority = 8;
  // The record supplies the address and the caller the port.
  bacnet::Device_Address to = row_device(rec, 47809);
  EXPECT_EQ(to.text(), "127.0.0.5:47809");
  EXPECT_FALSE(to.routed);
  const bacnet::Write_Property w = row_write(rec, 23.5f);
  EXPECT_EQ(w.ref, (bacnet::Property_Ref{{2, 3}, 85, bacnet::kWholeArray}));
  EXPECT_EQ(w.priority, std::optional<std::uint8_t>(8));
  EXPECT_EQ(w.values, std::vector<Value>{Value::of_real(23.5f)});
  rec.Priority = 0;
  // With priority 0 the request must leave the field out, not send a zero.
  EXPECT_FALSE(row_write(rec, 23.5f).priority) << "priority 0 sends none";

  rec.Destination_Flags = kDestinationEnabled;
  rec.Destination_Network = 5;
  // Only the first address byte counts with length 1, so 0x77 must not reach the routed address.
  rec.Destination_Length = 1;
  rec.Destination_Address = {0x0C, 0x77};
  to = row_device(rec, 47809);
  ASSERT_TRUE(to.routed);
  EXPECT_EQ(*to.routed, (bacnet::Network_Address{5, std::string("\x0C", 1)}));
}

}  // namespace
}  // namespace mosaicor::twin
