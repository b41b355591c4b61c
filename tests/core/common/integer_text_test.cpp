/*
 * Runs tables of texts through the integer readers and compares each result with a number or an
 * empty optional, which stands for refused text. The 32-bit and 64-bit readers get the same digits
 * where their ranges part.
 */
#include <gtest/gtest.h>

#include "core/common/integer_text.h"

namespace mosaicor {
namespace {

struct Case {
  const char* text;
  std::optional<std::int32_t> expected;
};

// Blanks may lead but not trail, and a sign comes before the prefix, so "-$10" is -16. "$80000000"
// is 2147483648, one above the 32-bit maximum, and is refused rather than wrapped to a negative
// number.
TEST(IntegerText, ReadsTheOneRule) {
  const Case cases[] = {
      {"0", 0},           {"  42", 42},          {"\t7", 7},
      {"-17", -17},       {"+5", 5},             {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
      {"$1F", 31},        {"x1f", 31},           {"X10", 16},
      {"0x10", 16},       {"0XfF", 255},         {"-$10", -16},
      {"", std::nullopt}, {"   ", std::nullopt}, {"12 ", std::nullopt},
      {"1a", std::nullopt}, {"0x", std::nullopt}, {"$", std::nullopt},
      {"- 1", std::nullopt}, {"1.5", std::nullopt}, {"$80000000", std::nullopt},
      // Around nine plain digits, where the short way ends.
      {"999999999", 999999999}, {"1000000000", 1000000000}, {"000000012", 12},
      {"0000000000012", 12},    {"12345678x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_integer(c.text), c.expected) << "text: '" << c.text << "'";
}

TEST(IntegerText, SixtyFourBitVariantReadsInstances) {
  EXPECT_EQ(read_integer64("4294967295"), 4294967295LL);
  EXPECT_EQ(read_integer("4294967295"), std::nullopt);
  EXPECT_EQ(read_integer64("9223372036854775808"), std::nullopt);
  EXPECT_TRUE(is_integer_in("4294967295", 0, 4294967295LL));
  EXPECT_FALSE(is_integer_in("-1", 0, 4294967295LL));
  EXPECT_FALSE(is_integer_in("256", 0, 255));
  // The fallback is returned for unreadable text, so a caller cannot tell it from a text "-1".
  EXPECT_EQ(read_integer_or("abc", -1), -1);
}

}  // namespace
}  // namespace mosaicor
