/*
 * Asks the simulated device object for its properties, first one at a time and then through a list
 * of accesses such as a ReadPropertyMultiple request carries. An answer holds values or an error
 * class and code, and the tests compare both. The same fixed settings feed both tests, so the
 * instance 4711 and the name "twin" can be looked for in the answers.
 */
#include <gtest/gtest.h>

#include "core/twin/device_object.h"

namespace mosaicor::twin {
namespace {

Twin_Settings settings() {
  Twin_Settings s;
  s.device_instance = 4711;
  s.device_name = "twin";
  return s;
}

TEST(TwinDeviceObject, ObjectListHoldsTheDeviceAndIndexesAreChecked) {
  const Twin_Settings s = settings();
  const bacnet::Object_Id self{bacnet::kDeviceType, 4711};
  struct Case {
    std::uint32_t property, index;
    std::vector<bacnet::Value> values;
    std::optional<bacnet::Error_Info> error;
  };
  // Index 0 of a BACnet array gives its length. With the device as the sole object, index 0
  // answers 1, index 1 the device itself, and index 2 lies past the end.
  const Case cases[] = {
      {76, bacnet::kWholeArray, {bacnet::Value::of_object(self)}, {}},
      {76, 0, {bacnet::Value::of_unsigned(1)}, {}},
      {76, 1, {bacnet::Value::of_object(self)}, {}},
      {76, 2, {}, bacnet::Error_Info{2, 42}},             // invalid array index
      {77, 1, {}, bacnet::Error_Info{2, 50}},             // not an array
      {85, bacnet::kWholeArray, {}, bacnet::Error_Info{2, 32}},  // a device has no present value
      {30, bacnet::kWholeArray, {}, {}},                  // an empty list of bindings
      {120, bacnet::kWholeArray, {bacnet::Value::of_unsigned(kTwinVendorIdentifier)}, {}},
  };
  for (const Case& c : cases) {
    const Device_Answer a = read_device_property(s, c.property, c.index);
    EXPECT_EQ(a.values, c.values) << c.property << "[" << c.index << "]";
    EXPECT_EQ(a.error, c.error) << c.property << "[" << c.index << "]";
  }
  // Every property it lists answers.
  for (std::uint32_t p : device_properties()) EXPECT_FALSE(read_device_property(s, p).error) << p;
}

TEST(TwinDeviceObject, ReadPropertyMultipleOfAllAndOfAnotherObject) {
  const Twin_Settings s = settings();
  const std::vector<bacnet::Read_Access> accesses{
      {{bacnet::kDeviceType, bacnet::kAnyInstance}, {{8, bacnet::kWholeArray}}},
      {{bacnet::kDeviceType, 4711}, {{80, bacnet::kWholeArray}, {77, bacnet::kWholeArray}}},
      {{0, 1}, {{85, bacnet::kWholeArray}}}};
  const std::vector<bacnet::Property_Result> results = read_device_properties(s, accesses);
  // With N listed properties, the last two of the N + 2 results belong to property 77 and to the
  // other object. The special identifiers 8 (all) and 80 (optional) together account for the first
  // N.
  ASSERT_EQ(results.size(), device_properties().size() + 2);
  // The request used the wildcard instance; the answer has to name the real one.
  EXPECT_EQ(results.front().ref.object, (bacnet::Object_Id{bacnet::kDeviceType, 4711}));
  EXPECT_EQ(results[device_properties().size()].values, std::vector{bacnet::Value::of_text("twin")});
  EXPECT_EQ(results.back().error, (bacnet::Error_Info{1, 31}));
}

}  // namespace
}  // namespace mosaicor::twin
