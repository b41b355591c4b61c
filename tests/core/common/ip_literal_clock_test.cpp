/*
 * Checks the conversion between IPv4 addresses and their dotted text, and the ISO 8601 form of a
 * time. Parsing is held to strict four-part decimal, with everything else giving no address.
 * Printing is then checked by parsing its result back, so the two must agree on byte order.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/common/clock_text.h"
#include "core/common/ip_endpoint.h"

namespace mosaicor {
namespace {

TEST(Ipv4Literal, FourDecimalNumbersAndNothingElse) {
  const struct {
    const char* text;
    std::optional<std::uint32_t> address;
  } cases[] = {
      {"127.0.0.1", 0x7F000001u},
      {"0.0.0.0", 0u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"192.168.2.20", 0xC0A80214u},
      {"999.1.1.1", std::nullopt},  // a typo, not a name to look up
      {"127.0.0.300", std::nullopt},
      {"127.0.1", std::nullopt},    // the C library would read 127.0.0.1
      {"127.1", std::nullopt},
      {"2130706433", std::nullopt},
      {"0x7f.0.0.1", std::nullopt},
      {"010.0.0.1", std::nullopt},  // octal to the C library
      {"1.2.3.4.", std::nullopt},
      {" 1.2.3.4", std::nullopt},
      {"1.2.3.4 ", std::nullopt},
      {"1..3.4", std::nullopt},
      {"gateway.example", std::nullopt},
      {"localhost", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_ipv4_literal(c.text), c.address) << c.text;
}

TEST(Ipv4Literal, PrintedTextReadsBackToTheSameAddress) {
  for (const std::uint32_t address : {0u, 0x7F000001u, 0xC0A80214u, 0xFFFFFFFFu, 0x0A00FF01u}) {
    const std::string text = ipv4_text(address);
    EXPECT_EQ(parse_ipv4_literal(text), address) << text;
    // The four-byte form takes the highest byte first, the same order as the printed text.
    EXPECT_EQ(ipv4_text({static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                         static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)}),
              text);
    EXPECT_EQ((Ip_Endpoint{address, 47808}.text()), text + ":47808");
  }
  EXPECT_EQ(ipv4_text(0xC0A80214u), "192.168.2.20");
}

TEST(ClockText, Iso8601WithTheOffsetFromUtc) {
  using namespace std::chrono;
  // The time passed in is printed as it stands: the offset is in minutes and is only appended,
  // never added. So 07:08:09 appears in all three texts.
  const sys_seconds t = sys_days{2026y / 3 / 5} + 7h + 8min + 9s;
  EXPECT_EQ(iso8601_text(t, 60), "2026-03-05T07:08:09+01:00");
  EXPECT_EQ(iso8601_text(t, 0), "2026-03-05T07:08:09+00:00");
  // -330 minutes are 5 hours 30, with the sign written once in front.
  EXPECT_EQ(iso8601_text(t, -330), "2026-03-05T07:08:09-05:30");
  // Whatever the machine's zone, the text carries its offset.
  EXPECT_TRUE(std::regex_match(iso8601_local_now(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
      << iso8601_local_now();
}

}  // namespace
}  // namespace mosaicor
