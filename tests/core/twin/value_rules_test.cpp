// How values pass between the BACnet side, the shared array and the SNMP side: the meaning
// of the conversion columns, the sizes and the byte order in the array.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/core/twin/twin_rows.h"
#include "core/twin/value_rules.h"

namespace mosaicor::twin {
namespace {

using test::bacnet_read;
using test::bacnet_write;
using test::snmp_int;
using test::snmp_string;

// Builds a string from byte values given as ints, so that 0xD7 or 0xFF can be listed without a
// cast at each use; the cast keeps the low eight bits. Bytes are appended one at a time, so a zero
// is kept like any other byte instead of ending the string.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

// Data types as the write rows carry them.
constexpr int kBoolean = 1, kUnsigned = 2, kSigned = 3, kReal = 4, kCharacters = 7, kBits = 8, kEnumerated = 9;
constexpr int kNull = 0;

// One row, one value from a device and the bytes that must result. The length of expected also
// tells the loop where the row ends, so it has to equal the row's byte count.
struct ReadCase {
  const char* what;
  BACnet_Record rec;
  Field_Value value;
  std::string expected;  // the row's bytes at position 10
  bool clipped = false;
};

TEST(TwinValueRules, BACnetReadRowsStoreTheirValueAsTheConversionSays) {
  // The third number of bacnet_read is the conversion: 1, 2 and 3 multiply by 1, 10 and 100. 21.5
  // * 10 is 215, 0x00D7; -2.5 * 10 is -25, 0xFFE7; -70000 is 0xFFFEEE90. 21.46 * 100 gives 2146,
  // above the 127 a signed byte can hold, so 0x7F is stored and clipped is reported.
  const ReadCase cases[] = {
      {"(Float to Int) * 10 of 21.5 in two bytes, low byte first", bacnet_read(10, 2, 2), 21.5f, bytes({0xD7, 0x00})},
      {"negative values are two's complement", bacnet_read(10, 2, 2), -2.5f, bytes({0xE7, 0xFF})},
      {"Float to Int rounds half away from zero", bacnet_read(10, 1, 1), 1.5f, bytes({0x02})},
      {"(Float to Int) * 100 clipped to one signed byte", bacnet_read(10, 1, 3), 21.46f, bytes({0x7F}), true},
      {"a Double converts like a Real", bacnet_read(10, 4, 1), -70000.4, bytes({0x90, 0xEE, 0xFE, 0xFF})},
      {"None: a Real as its IEEE single", bacnet_read(10, 4), 21.5f, bytes({0x00, 0x00, 0xAC, 0x41})},
      {"None: the Real's four bytes, zeros behind", bacnet_read(10, 6), 1.0f, bytes({0, 0, 0x80, 0x3F, 0, 0})},
      {"None: an Unsigned clipped to its bytes", bacnet_read(10, 1), std::uint64_t{300}, bytes({0xFF}), true},
      {"None: a Signed in two bytes", bacnet_read(10, 2), std::int64_t{-2}, bytes({0xFE, 0xFF})},
      {"None: a Bit String, bit 0 lowest", bacnet_read(10, 2), Bit_List{true, false, true, false, false, false, false, false, true},
       bytes({0x05, 0x01})},
      {"None: a string cut to NByte", bacnet_read(10, 2), std::string("abc"), "ab", true},
      {"None: a Null clears the bytes", bacnet_read(10, 2), Null_Value{}, bytes({0, 0})},
  };
  for (const ReadCase& c : cases) {
    Shared_Array array;
    // Eight bytes of 0x55 lie under and behind the row. The longest row takes six, so the byte
    // after each row still belongs to the filler: a store that writes too far changes it, and a
    // zero the row fails to write shows as 0x55.
    array.put_bytes(10, std::string(8, 0x55));
    Result<Stored> r = store_bacnet_read(array, c.rec, c.value);
    ASSERT_TRUE(r) << c.what << ": " << r.error();
    EXPECT_EQ(array.bytes(10, static_cast<int>(c.expected.size())), c.expected) << c.what;
    EXPECT_EQ(r->clipped, c.clipped) << c.what;
    EXPECT_EQ(array.bytes(10 + static_cast<int>(c.expected.size()), 1), bytes({0x55})) << c.what << ": past the row";
  }
}

TEST(TwinValueRules, BACnetReadRowsRefuseWhatTheirBytesCannotHold) {
  // One array takes all five attempts, so a change counter still at zero at the end proves that no
  // refused value left part of itself behind. The last row would cover bytes 1022 to 1025.
  Shared_Array array;
  EXPECT_FALSE(store_bacnet_read(array, bacnet_read(10, 2), 21.5f)) << "a Real in two bytes needs a conversion";
  EXPECT_FALSE(store_bacnet_read(array, bacnet_read(10, 4), 2.0)) << "a Double takes eight bytes";
  EXPECT_FALSE(store_bacnet_read(array, bacnet_read(10, 2, 1), std::string("7"))) << "no conversion of a string";
  EXPECT_FALSE(store_bacnet_read(array, bacnet_read(10, 2, 1), std::nanf(""))) << "NaN";
  EXPECT_FALSE(store_bacnet_read(array, bacnet_read(1022, 4), std::uint64_t{1})) << "past byte 1023";
  EXPECT_EQ(array.changes(), 0u);
}

// Every kind of value a device may answer on every conversion of a read row: stored, or
// refused with a message that names what came.
TEST(TwinValueRules, ReadRowsOfEveryConversionNameTheValueTheyCannotConvert) {
  struct Kind {
    const char* what;
    Field_Value value;
    const char* refusal;  // with a conversion; nullptr: a number, converted
  };
  const Kind kinds[] = {
      {"Real", 21.5f, nullptr},
      {"Double", 21.5, nullptr},
      {"Signed", std::int64_t{-3}, nullptr},
      {"Unsigned", std::uint64_t{7}, nullptr},
      {"Null", Null_Value{}, "a Null (a relinquished value) cannot be converted from Float to Int"},
      {"Character String", std::string("21.5"), "a string, date, time or object identifier cannot be converted"},
      {"Bit String", Bit_List{true, false}, "a bit string cannot be converted from Float to Int"},
  };
  for (int conversion = 0; conversion <= 3; ++conversion)
    for (const Kind& k : kinds) {
      Shared_Array array;
      // The row is eight bytes wide so that even the Double fits without conversion; a refusal in
      // this loop then comes from the conversion and not from lack of room.
      const Result<Stored> r = store_bacnet_read(array, bacnet_read(10, 8, conversion), k.value);
      const std::string where = std::string(k.what) + " with conversion " + std::to_string(conversion);
      // Without conversion each kind in the list is stored, and a number is stored under every
      // conversion. What is left must fail with its own wording and leave the array untouched.
      if (conversion == 0 || !k.refusal) {
        EXPECT_TRUE(r) << where << ": " << r.error();
        continue;
      }
      ASSERT_FALSE(r) << where;
      EXPECT_NE(r.error().find(k.refusal), std::string::npos) << where << ": " << r.error();
      EXPECT_EQ(array.changes(), 0u) << where;
    }
}

TEST(TwinValueRules, ABitRowSetsOnlyItsStartBit) {
  Shared_Array array;
  array.put_bytes(7, bytes({0x81}));
  // Zero bytes make this a bit row, here for start bit 3 of byte 7. 0x81 with 0x08 added is 0x89;
  // bits 0 and 7 stay as they were.
  ASSERT_TRUE(store_bacnet_read(array, bacnet_read(7, 0, 0, 3), std::uint64_t{1}));
  EXPECT_EQ(array.bytes(7, 1), bytes({0x89}));
  // 0.04 * 10 would round to 0 and clear the bit. It stays set, because a bit row looks at whether
  // the raw value is nonzero.
  ASSERT_TRUE(store_bacnet_read(array, bacnet_read(7, 0, 2, 3), 0.04f)) << "the conversion plays no part";
  EXPECT_EQ(array.bytes(7, 1), bytes({0x89}));
  ASSERT_TRUE(store_bacnet_read(array, bacnet_read(7, 0, 0, 3), std::uint64_t{0}));
  EXPECT_EQ(array.bytes(7, 1), bytes({0x81}));
}

struct WriteCase {
  const char* what;
  BACnet_Record rec;
  std::string in_array;  // at position 20
  Field_Value expected;
};

TEST(TwinValueRules, BACnetWriteRowsTakeTheirDataTypeFromTheBytes) {
  // Conversions 2 and 3 divide by 10 and 100. 0xFFE7 read signed is -25, giving -0.25, and 7 / 10
  // is 0.7, which the Unsigned row rounds to 1. The Boolean row looks at both of its bytes and
  // yields an unsigned 1. One byte of bits yields a list of eight, the unset ones included.
  const WriteCase cases[] = {
      {"(Int to Float) / 10 of 215", bacnet_write(20, 2, kReal, 2), bytes({0xD7, 0x00}), 21.5f},
      {"(Int to Float) / 100 reads the bytes signed", bacnet_write(20, 2, kReal, 3), bytes({0xE7, 0xFF}), -0.25f},
      {"None: a Real from its IEEE single", bacnet_write(20, 4, kReal), bytes({0x00, 0x00, 0xAC, 0x41}), 21.5f},
      {"None: Signed reads two's complement", bacnet_write(20, 2, kSigned), bytes({0xFE, 0xFF}), std::int64_t{-2}},
      {"None: Unsigned reads unsigned", bacnet_write(20, 2, kUnsigned), bytes({0xFE, 0xFF}), std::uint64_t{65534}},
      {"None: Boolean is any byte not zero", bacnet_write(20, 2, kBoolean), bytes({0x00, 0x10}), std::uint64_t{1}},
      {"Int to Float into Unsigned rounds", bacnet_write(20, 1, kUnsigned, 2), bytes({0x07}), std::uint64_t{1}},
      {"a Character String up to its first zero", bacnet_write(20, 4, kCharacters), bytes({'h', 'i', 0, 'x'}),
       std::string("hi")},
      {"a Bit String, bit 0 lowest", bacnet_write(20, 1, kBits), bytes({0x03}),
       Bit_List{true, true, false, false, false, false, false, false}},
      {"Null relinquishes whatever the bytes", bacnet_write(20, 2, kNull), bytes({1, 2}), Null_Value{}},
  };
  for (const WriteCase& c : cases) {
    Shared_Array array;
    array.put_bytes(20, c.in_array);
    Result<Field_Value> v = bacnet_write_value(array, c.rec);
    ASSERT_TRUE(v) << c.what << ": " << v.error();
    EXPECT_EQ(*v, c.expected) << c.what << ": " << value_text(*v);
  }
}

TEST(TwinValueRules, BitWriteRowsSendTheBitInTheirDataType) {
  Shared_Array array;
  // Bits are counted through the whole array, so 20 * 8 + 5 is bit 5 of byte 20, the bit the row
  // names by position 20 and Start_Bit 5. Bit 4 beside it stays 0 and supplies the last case.
  array.put_bits(20 * 8 + 5, 1, 1);
  BACnet_Record rec = bacnet_write(20, 0, kEnumerated);
  rec.Start_Bit = 5;
  EXPECT_EQ(*bacnet_write_value(array, rec), Field_Value{std::uint64_t{1}});
  rec.Data_Type = kReal;
  EXPECT_EQ(*bacnet_write_value(array, rec), Field_Value{1.0f});
  rec.Start_Bit = 4;
  EXPECT_EQ(*bacnet_write_value(array, rec), Field_Value{0.0f});
}

TEST(TwinValueRules, WriteRowsThatCannotBeSentSayWhy) {
  Shared_Array array;
  array.put_bytes(20, bytes({0xFF}));
  // 0xFF in one byte is read signed, as -1, which an Unsigned cannot carry. That depends on what
  // the array holds, so it comes to light when the value is built. The two rows below are wrong
  // whatever the bytes, and bacnet_row_problem judges them without an array.
  EXPECT_FALSE(bacnet_write_value(array, bacnet_write(20, 1, kUnsigned, 1))) << "a negative Unsigned";
  EXPECT_TRUE(bacnet_row_problem(bacnet_write(20, 2, kReal))) << "a Real in two bytes without conversion";
  EXPECT_TRUE(bacnet_row_problem(bacnet_write(20, 2, kCharacters, 1))) << "Int to Float into a string";
  EXPECT_FALSE(bacnet_row_problem(bacnet_write(20, 2, kReal, 2)));
}

TEST(TwinValueRules, SnmpReadRowsServeIntegersAndStrings) {
  Shared_Array array;
  array.put_bytes(10, bytes({0xD7, 0x00, 0xE7, 0xFF}));
  // Puts the bit pattern of the single into bytes 30 to 33, not the number 21; the two Float rows
  // below read it back.
  array.put_bits(30 * 8, 32, std::bit_cast<std::uint32_t>(21.5f));
  array.put_bytes(40, "abcd");
  array.put_bytes(50, bytes({0xF8}));
  array.put_bytes(60, bytes({'a', 0, 'b', 0}));
  // snmp_int takes position, start bit, number of bits and conversion. Bits 4 to 11 of D7 00 are
  // 0xD from the first byte and four zeros from the second. 0xF8 from bit 3 is five ones: 31,
  // because a field under eight bits has no sign, while 0xFF in a full byte is -1.
  struct Case {
    const char* what;
    TSNMP_Rec rec;
    Snmp_Value expected;
  } cases[] = {
      {"16 bits little-endian", snmp_int(10, 0, 16), std::int32_t{215}},
      {"16 bits read signed", snmp_int(12, 0, 16), std::int32_t{-25}},
      {"a byte read signed", snmp_int(13, 0, 8), std::int32_t{-1}},
      {"bits across two bytes", snmp_int(10, 4, 8), std::int32_t{0x0D}},
      {"narrower than a byte reads unsigned", snmp_int(50, 3, 5), std::int32_t{31}},
      {"Float * 10 of an IEEE single", snmp_int(30, 0, 32, 2), std::int32_t{215}},
      {"Float rounds", snmp_int(30, 0, 32, 1), std::int32_t{22}},
      {"String: NumBits / 8 bytes", snmp_string(40, 3), std::string("abc")},
      {"String: the zeros at its end are padding", snmp_string(40, 8), std::string("abcd")},
      {"String: zeros inside stay", snmp_string(60, 4), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    Result<Snmp_Value> v = snmp_read_value(array, c.rec);
    ASSERT_TRUE(v) << c.what << ": " << v.error();
    EXPECT_EQ(*v, c.expected) << c.what << ": " << value_text(*v);
  }
}

TEST(TwinValueRules, SnmpRowsTheTwinCannotRunAreNamed) {
  // In order: no bits at all, more than 32 bits, a Float in 16 bits where the single needs 32, a
  // Float that does not start at bit 0 of its byte, and 32 bits from byte 1022, which would end
  // past the array.
  const TSNMP_Rec bad[] = {snmp_int(10, 0, 0), snmp_int(10, 0, 33), snmp_int(10, 0, 16, 2), snmp_int(10, 1, 32, 1),
                           snmp_int(1022, 0, 32)};
  for (const TSNMP_Rec& rec : bad) {
    EXPECT_TRUE(snmp_row_problem(rec)) << rec.Position << " " << rec.NumBits;
    EXPECT_FALSE(snmp_read_value(Shared_Array{}, rec));
  }
}

TEST(TwinValueRules, SnmpSetsFitTheRowOrAreRefused) {
  // A 16-bit row takes -32768 to 65535, the signed and unsigned ranges together, so 40000 passes
  // and 65536 does not. One bit takes 1 but not -1. A string longer than its row is refused, not
  // cut as a BACnet read row cuts it.
  struct Case {
    TSNMP_Rec rec;
    Snmp_Value value;
    bool accepted;
  } cases[] = {
      {snmp_int(10, 0, 16), std::int32_t{40000}, true},   {snmp_int(10, 0, 16), std::int32_t{-32768}, true},
      {snmp_int(10, 0, 16), std::int32_t{65536}, false},  {snmp_int(10, 0, 16), std::int32_t{-32769}, false},
      {snmp_int(10, 2, 1), std::int32_t{1}, true},        {snmp_int(10, 2, 1), std::int32_t{-1}, false},
      {snmp_int(10, 0, 32), std::int32_t{-7}, true},      {snmp_int(10, 0, 16), std::string("x"), false},
      {snmp_string(10, 2), std::string("ab"), true},      {snmp_string(10, 2), std::string("abc"), false},
      {snmp_string(10, 2), std::int32_t{1}, false},
  };
  for (const Case& c : cases) {
    Shared_Array array;
    EXPECT_EQ(static_cast<bool>(store_snmp_write(array, c.rec, c.value)), c.accepted) << value_text(c.value);
    EXPECT_EQ(array.changes() != 0, c.accepted) << value_text(c.value);
  }
}

TEST(TwinValueRules, AnSnmpSetReachesABACnetWriteRowThroughTheArray) {
  Shared_Array array;
  // SNMP writes 235 as Int into two bytes; the BACnet row sends "(Int to Float) / 10".
  ASSERT_TRUE(store_snmp_write(array, snmp_int(100, 0, 16), std::int32_t{235}));
  // The two rows share nothing but position 100: the set leaves EB 00 there, and the BACnet side
  // reads 235 and divides by 10.
  EXPECT_EQ(*bacnet_write_value(array, bacnet_write(100, 2, kReal, 2)), Field_Value{23.5f});
  // SNMP "Float * 100" stores an IEEE single; the BACnet row sends it as it is.
  ASSERT_TRUE(store_snmp_write(array, snmp_int(200, 0, 32, 3), std::int32_t{-1250}));
  // The division by 100 happens on the way in this time: -1250 becomes the single -12.5, so the
  // write row needs no conversion.
  EXPECT_EQ(*bacnet_write_value(array, bacnet_write(200, 4, kReal)), Field_Value{-12.5f});
  // A String set lands byte for byte, padded with zeros.
  ASSERT_TRUE(store_snmp_write(array, snmp_string(300, 4), std::string("ab")));
  EXPECT_EQ(array.bytes(300, 4), bytes({'a', 'b', 0, 0}));
}

}  // namespace
}  // namespace mosaicor::twin
