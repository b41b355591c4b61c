#include "core/common/windows_command_line.h"

#include <gtest/gtest.h>

namespace mosaicor {
namespace {

TEST(WindowsCommandLine, EachArgumentQuotedSoTheRuntimeSplitsItBackExactly) {
  struct Case {
    std::string arg, quoted;
  };
  const Case cases[] = {
      {"192.168.2.205", "192.168.2.205"},
      {"", "\"\""},
      {"with blank", "\"with blank\""},
      {"tab\there", "\"tab\there\""},
      {"\"quoted\"", "\"\\\"quoted\\\"\""},
      // Backslashes stay single unless a quote follows them.
      {"C:\\Program Files\\GW", "\"C:\\Program Files\\GW\""},
      {"C:\\no_blank\\", "C:\\no_blank\\"},
      // A folder ending in a backslash: doubled before the closing quote.
      {"C:\\my projects\\", "\"C:\\my projects\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"a;b&c|d", "a;b&c|d"},
      {"*", "*"},
      {"Prøjekt ü", "\"Prøjekt ü\""},
  };
  for (const Case& c : cases) EXPECT_EQ(windows_quoted_argument(c.arg), c.quoted) << c.arg;
}

TEST(WindowsCommandLine, ProgramQuotedAndArgumentsSeparatedByOneBlank) {
  EXPECT_EQ(windows_command_line("C:\\GW\\TCP_48153_Update.exe", {"10.0.0.1", "a b", ""}),
            "\"C:\\GW\\TCP_48153_Update.exe\" 10.0.0.1 \"a b\" \"\"");
}

}  // namespace
}  // namespace mosaicor
