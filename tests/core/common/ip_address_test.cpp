/*
 * Checks two readers of dotted addresses that treat bad input differently. Check_IP_Text keeps the
 * parts it could read and raises an error flag, while Parse_IP_Port gives either a full address
 * with its port or zeros throughout.
 */
#include <gtest/gtest.h>

#include "core/common/ip_address.h"

namespace mosaicor {
namespace {

using Octets = std::array<int, 4>;

// A part that cannot be read or lies outside 0 to 255 becomes 0 and sets the flag, and the other
// parts keep their values. The fourth part is all that follows the third dot: in "192.168.2.205.1"
// it is "205.1", which is no integer, so it ends as 0.
TEST(CheckIpText, PartsAndErrorFlag) {
  const struct {
    const char* text;
    Octets octets;
    bool error;
  } cases[] = {
      {"192.168.2.205", {192, 168, 2, 205}, false},
      {"0.0.0.0", {0, 0, 0, 0}, false},
      {"255.255.255.255", {255, 255, 255, 255}, false},
      {" 10.1.2.3", {10, 1, 2, 3}, false},  // leading blanks belong to the integer rule
      {"", {0, 0, 0, 0}, true},
      {"192.168.2", {192, 168, 0, 2}, true},  // part 3 missing, part 4 is the rest
      {"192.168.2.205.1", {192, 168, 2, 0}, true},
      {"256.1.1.1", {0, 1, 1, 1}, true},
      {"1.2.3.-1", {1, 2, 3, 0}, true},
      {"1.2.3.4 ", {1, 2, 3, 0}, true},
      {"1..3.4", {1, 0, 3, 4}, true},
      // Every part is a number of the integer rule, hexadecimal prefixes included.
      {"$A.0.0.1", {10, 0, 0, 1}, false},
      {"0x10.x1.0XfF.$0", {16, 1, 255, 0}, false},
      {"1.2.3.$100", {1, 2, 3, 0}, true},  // 256
      {"1.2.3.0x", {1, 2, 3, 0}, true},
      {"a.b.c.d", {0, 0, 0, 0}, true},
      {"192", {0, 0, 0, 192}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const IpText r = Check_IP_Text(c.text);
    EXPECT_EQ(r.octets, c.octets);
    EXPECT_EQ(r.error, c.error);
  }
}

// Blanks after a number are accepted here, unlike in Check_IP_Text. The port is required, may be 0
// and ends at 65535; it takes hexadecimal too, so "$BAC0" is 47808.
TEST(ParseIpPort, SuccessOrAllZeros) {
  const struct {
    const char* text;
    bool ok;
    Octets octets;
    int port;
  } cases[] = {
      {"10.0.0.1:47808", true, {10, 0, 0, 1}, 47808},
      {"192.168.2.205:0", true, {192, 168, 2, 205}, 0},
      {"1.2.3.4:65535", true, {1, 2, 3, 4}, 65535},
      {" 1 . 2 . 3 . 4 : 5 ", true, {1, 2, 3, 4}, 5},  // every part is trimmed
      {"10.0.0.1", false, {}, 0},
      {"10.0.0.1:70000", false, {}, 0},
      {"10.0.0.1:65536", false, {}, 0},
      {"10.0.0.1:", false, {}, 0},
      {"10.0.0.1:-1", false, {}, 0},
      {"10.0.0.256:1", false, {}, 0},
      {"10.0.0:1", false, {}, 0},
      {"10.0.0.1.2:1", false, {}, 0},
      {"10.0.0.1:1:2", false, {}, 0},
      {"$A.0.0.1:$BAC0", true, {10, 0, 0, 1}, 47808},
      {"10.0.0.1:0x10", true, {10, 0, 0, 1}, 16},
      {"10.0.0.1:$10000", false, {}, 0},  // 65536
      {"10.0.0.x100:1", false, {}, 0},    // 256
      {"", false, {}, 0},
      {"47808", false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const IpPort r = Parse_IP_Port(c.text);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.octets, c.octets);
    EXPECT_EQ(r.port, c.port);
  }
}

}  // namespace
}  // namespace mosaicor
