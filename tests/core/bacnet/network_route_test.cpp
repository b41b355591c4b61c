// MAC addresses as the commands take them: the form discover prints, or one decimal byte.
#include <gtest/gtest.h>

#include "bacnet/message.h"
#include "bacnet/network_route.h"

namespace mosaicor::bacnet {
namespace {

TEST(NetworkRoute, MacTexts) {
  struct Case {
    const char* text;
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
  EXPECT_EQ(parse_mac(routed.mac_text()), routed.routed->mac);
}

}  // namespace
}  // namespace mosaicor::bacnet
