// MAC addresses as the commands take them: the form discover prints, or one decimal byte.
#include <gtest/gtest.h>

#include "core/bacnet/message.h"
#include "core/bacnet/network_route.h"

namespace mosaicor::bacnet {
namespace {

// The hexadecimal form needs whole bytes after its prefix: "0x0" has half a byte and a bare "0x"
// has none, so both are refused. The decimal form gives exactly one byte, which is why 255 passes
// and 256 does not.
TEST(NetworkRoute, MacTexts) {
  struct Case {
    const char* text;
    // An empty optional means the text is refused. The zero byte is built with a count, since a
    // plain "\0" literal would give an empty string.
    std::optional<std::string> mac;
  } cases[] = {{"0x0C", std::string(1, '\x0C')},
               {" 0x7f000001BAC0 ", std::string("\x7F\x00\x00\x01\xBA\xC0", 6)},
               {"12", std::string(1, '\x0C')},
               {"0", std::string(1, '\0')},
               {"255", std::string(1, '\xFF')},
               {"256", std::nullopt},
               {"-1", std::nullopt},
               {"0x", std::nullopt},
               {"0x0", std::nullopt},
               {"0xZZ", std::nullopt},
               {"0x010203040506070809", std::nullopt},  // nine bytes
               {"$0C", std::nullopt},
               {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parse_mac(c.text), c.mac) << c.text;
  // What discover prints reads back.
  const Device_Address routed{{0x7F000001, 47808}, Network_Address{5, std::string("\x00\xA0", 2)}};
  // The MAC starts with a zero byte, so this holds only if the printed text keeps it: two bytes
  // must come back, not one.
  EXPECT_EQ(parse_mac(routed.mac_text()), routed.routed->mac);
}

// Two blank ends give the default Who_Is, but one blank end beside a number is refused. Bounds are
// inclusive and may be equal, and the highest one accepted is 4194303, which is 2^22 - 1.
TEST(NetworkRoute, InstanceRanges) {
  struct Case {
    const char* low;
    const char* high;
    std::optional<Who_Is> range;
  } cases[] = {{"", " ", Who_Is{}},
               {" 5 ", "7", Who_Is{5, 7}},
               {"0", "4194303", Who_Is{0, 4194303}},
               {"7", "7", Who_Is{7, 7}},
               {"8", "7", std::nullopt},
               {"5", "", std::nullopt},
               {"", "5", std::nullopt},
               {"0", "4194304", std::nullopt},
               {"-1", "5", std::nullopt},
               {"five", "7", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.low) + ".." + c.high);
    const std::optional<Who_Is> r = who_is_range(std::string_view(c.low), std::string_view(c.high));
    // This must stop the test on a mismatch, because the comparison below reads c.range whenever r
    // has a value.
    ASSERT_EQ(r.has_value(), c.range.has_value());
    if (r) {
      EXPECT_EQ(std::pair(r->low, r->high), std::pair(c.range->low, c.range->high));
    }
  }
}

}  // namespace
}  // namespace mosaicor::bacnet
