// The checkout's plan: which chains of the byte map it proves, and the value each end must
// show for what the other holds. The conversion pairs use the rows of the twin's value-rule
// tests (tests/core/twin/twin_rows.h), so the checkout and the twin cannot drift apart.
#include <gtest/gtest.h>

#include "core/checkout/checkout_plan.h"
#include "tests/core/checkout/plan_project.h"
#include "tests/core/twin/twin_rows.h"
#include "tests/support/test_support.h"

namespace mosaicor::checkout {
namespace {

using test::bacnet_read;
using test::bacnet_write;
using test::snmp_int;
using test::snmp_string;
using twin::Bit_List;
using twin::Field_Value;
using twin::Snmp_Value;

// A chain joins one SNMP object with the BACnet rows that share its bytes, and the tests check the
// value computed for its far end. The first two tests build chains by hand from bare records and
// compare expected_snmp_value (device to SNMP) and expected_bacnet_value (SNMP to device) with
// worked results. The last one writes a small project to a temporary folder, loads it and checks
// which rows make_checkout_plan joins and why it leaves others out. The constants are BACnet
// application tag numbers, the data type a write row sends.
constexpr int kUnsigned = 2, kReal = 4, kEnumerated = 9;

// Only the records matter to the conversions, so the sources share one row number and name, and
// the rest of the SNMP side keeps its defaults.
Read_Chain read_chain(TSNMP_Rec snmp, std::vector<BACnet_Record> sources) {
  Read_Chain c;
  c.snmp.rec = snmp;
  for (const BACnet_Record& r : sources) c.sources.push_back({1, "row", r});
  return c;
}

// The device's value first goes through the BACnet row's conversion into the bytes, then through
// the SNMP row's out of them. 21.5 * 10 is stored as 215 and read as it is; a Real stored whole is
// multiplied on the SNMP side instead, to the same 215.
TEST(CheckoutPlan, TheSnmpObjectMustShowTheDeviceValueThroughBothConversions) {
  struct Case {
    const char* what;
    Read_Chain chain;
    // One value for each source of the chain. Two binary rows at bits 0 and 2, both 1, make 1 + 4
    // = 5; the Bit String with only its second bit set makes 2. 21.46 * 100 is 2146, which a
    // signed byte clips to 127.
    std::vector<Field_Value> device;
    Snmp_Value expected;
  } cases[] = {
      {"(Float to Int) * 10 into an Int of 16 bits", read_chain(snmp_int(10, 0, 16), {bacnet_read(10, 2, 2)}), {21.5f},
       std::int32_t{215}},
      {"(Float to Int) * 100, negative", read_chain(snmp_int(10, 0, 16), {bacnet_read(10, 2, 3)}), {-2.5f},
       std::int32_t{-250}},
      {"Float to Int rounds half away from zero", read_chain(snmp_int(10, 0, 8), {bacnet_read(10, 1, 1)}), {-3.5f},
       std::int32_t{-4}},
      {"clipped to the row's byte", read_chain(snmp_int(10, 0, 8), {bacnet_read(10, 1, 3)}), {21.46f}, std::int32_t{127}},
      {"a Real as it is, Float * 10 on the SNMP side", read_chain(snmp_int(10, 0, 32, 2), {bacnet_read(10, 4)}), {21.5f},
       std::int32_t{215}},
      {"a Real as it is, Float * 100 on the SNMP side", read_chain(snmp_int(10, 0, 32, 3), {bacnet_read(10, 4)}),
       {-12.5f}, std::int32_t{-1250}},
      {"a binary value in its start bit", read_chain(snmp_int(7, 3, 1), {bacnet_read(7, 0, 0, 3)}), {std::uint64_t{1}},
       std::int32_t{1}},
      {"a multi-state value in a byte", read_chain(snmp_int(10, 0, 8), {bacnet_read(10, 1)}), {std::uint64_t{3}},
       std::int32_t{3}},
      {"two binary rows in one byte", read_chain(snmp_int(7, 0, 8), {bacnet_read(7, 0, 0, 0), bacnet_read(7, 0, 0, 2)}),
       {std::uint64_t{1}, std::uint64_t{1}}, std::int32_t{5}},
      {"a Bit String", read_chain(snmp_int(10, 0, 8), {bacnet_read(10, 1)}), {Bit_List{false, true}}, std::int32_t{2}},
      {"a string, zeros at its end are padding", read_chain(snmp_string(40, 4), {bacnet_read(40, 4)}),
       {std::string("ab")}, std::string("ab")},
  };
  for (const Case& c : cases) {
    // A Result, since a chain may have no value to show; v.error() then says why.
    Result<Snmp_Value> v = expected_snmp_value(c.chain, c.device);
    ASSERT_TRUE(v) << c.what << ": " << v.error();
    EXPECT_EQ(*v, c.expected) << c.what << ": " << twin::value_text(*v);
  }
  // In the first case the same two bytes do hold 21.5, because the row's conversion makes it the
  // integer 215 first. Without one the Real keeps its four bytes.
  EXPECT_FALSE(expected_snmp_value(read_chain(snmp_int(10, 0, 16), {bacnet_read(10, 2)}), {21.5f}))
      << "a Real in two bytes needs a conversion";
}

// A single target, so the index passed to expected_bacnet_value is 0.
Write_Chain write_chain(TSNMP_Rec snmp, BACnet_Record target) {
  Write_Chain c;
  c.snmp.rec = snmp;
  c.targets.push_back({1, "row", target});
  return c;
}

// The way back divides where reading multiplies: 235 set on the object reaches the device as 235 /
// 10 = 23.5, and -1250 as -1250 / 100 = -12.5. Both are exact in a float, so they can be compared
// with ==.
TEST(CheckoutPlan, TheDeviceMustGetTheSetValueThroughBothConversions) {
  struct Case {
    const char* what;
    Write_Chain chain;
    Snmp_Value set;
    Field_Value expected;
  } cases[] = {
      {"Int into (Int to Float) / 10", write_chain(snmp_int(100, 0, 16), bacnet_write(100, 2, kReal, 2)),
       std::int32_t{235}, 23.5f},
      {"Float * 100 into a Real as it is", write_chain(snmp_int(200, 0, 32, 3), bacnet_write(200, 4, kReal)),
       std::int32_t{-1250}, -12.5f},
      {"a bit into an Enumerated", write_chain(snmp_int(7, 3, 1), [] {
         // The start bit must be the SNMP object's, bit 3 of byte 7, or the two rows would not
         // meet on the same bit.
         BACnet_Record r = bacnet_write(7, 0, kEnumerated);
         r.Start_Bit = 3;
         return r;
       }()),
       std::int32_t{1}, std::uint64_t{1}},
      {"a byte into an Unsigned", write_chain(snmp_int(10, 0, 8), bacnet_write(10, 1, kUnsigned)), std::int32_t{3},
       std::uint64_t{3}},
  };
  for (const Case& c : cases) {
    Result<Field_Value> v = expected_bacnet_value(c.chain, 0, c.set);
    ASSERT_TRUE(v) << c.what << ": " << v.error();
    EXPECT_EQ(*v, c.expected) << c.what << ": " << twin::value_text(*v);
  }
  // Eight bits hold at most 255. A set of 300 is an error and is not clipped, unlike a device
  // value too large for its byte on the read side.
  EXPECT_FALSE(expected_bacnet_value(write_chain(snmp_int(10, 0, 8), bacnet_write(10, 1, kUnsigned)), 0,
                                     std::int32_t{300}))
      << "a set the object's bits cannot hold";
}

TEST(CheckoutPlan, ChainsFollowTheByteMapAndRowsThatMeetNothingSayWhy) {
  test::TempDir project;
  test::write_plan_project(project.path());
  Result<Checkout_Plan> plan = make_checkout_plan(load_project_documents(project.path().string()));
  ASSERT_TRUE(plan) << plan.error();
  // ASSERT on the sizes, since the lines below index into the lists.
  ASSERT_EQ(plan->reads.size(), 2u);
  EXPECT_EQ(plan->reads[0].snmp.row, 1);
  EXPECT_EQ(plan->reads[0].sources.at(0).name, "room");
  EXPECT_EQ(plan->reads[1].sources.at(0).rec.Object_Type, 5) << "Binary Value";
  // An instance of a scalar object ends in .0, which a Get needs.
  EXPECT_TRUE(plan->reads[0].snmp.oid.ends_with(".0")) << plan->reads[0].snmp.oid;
  EXPECT_EQ(plan->reads[0].snmp.community, "public");
  ASSERT_EQ(plan->writes.size(), 1u);
  EXPECT_EQ(plan->writes[0].targets.at(0).rec.Priority, 8);
  EXPECT_EQ(plan->writes[0].targets.at(0).name, "set point");
  EXPECT_EQ(plan->settings.bacnet_port, 47808);

  // Table and row are looked up together, as row 3 of two tables is left out for different
  // reasons. A row that is not in the list gives "(checkable)", so a failed comparison shows that
  // the plan took it.
  const auto reason = [&](MapTable table, int row) {
    for (const Unchecked_Row& u : plan->unchecked)
      if (u.table == table && u.row == row) return u.reason;
    return std::string("(checkable)");
  };
  EXPECT_EQ(reason(MapTable::Read, 3), "no SNMP read row reads its bits");
  EXPECT_EQ(reason(MapTable::SnmpRead, 3), "no BACnet read row fills its bits");
  EXPECT_EQ(reason(MapTable::SnmpRead, 4), "no BACnet read row fills its bits") << "only a manager's set fills it";
  // With the three reasons above, this count proves that no other row was left out.
  EXPECT_EQ(plan->unchecked.size(), 3u);
}

}  // namespace
}  // namespace mosaicor::checkout
