/*
 * Tests how version texts are turned into numbers, compared and asked for from the web site. The
 * site's answer passes through the same conversion as the program's own version, and text that
 * cannot be read never counts as newer. The fetch function is passed in, so no network is used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/app/version_check.h"

namespace mosaicor {
namespace {

// The point is dropped: "1.203" gives 1203 and "x 0.001" gives 1. A fourth decimal is ignored,
// while "12.00" fails because just two digits follow its point; -1 means no version found.
TEST(VersionCheck, ConvVersionReadsOneDigitPointThreeDigits) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"1.203", 1203},       {"VER. 1.204", 1204}, {"VER.   2.000  ", 2000}, {"VER. 1.3", -1},
      {"VER. 12.00", -1},    {"VER. a.bcd", -1},   {"", -1},                {"VER. 1.2035", 1203},
      {"x 0.001", 1},        {"1.20", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Conv_Version(c.text), c.expected) << c.text;
}

// An equal version is not newer, and neither is an error page; case, outer blanks and line ends in
// the answer do not matter.
TEST(VersionCheck, OnlyAStrictlyNewerVersionCounts) {
  const struct {
    const char* answer;
    bool newer;
  } cases[] = {
      {"VER. 1.204", true},    {"  VER. 1.204\r\n", true}, {"ver. 1.204", true},
      {"VER. 1.203", false},   {"VER. 1.202", false},      {"VER. 0.000", false},
      {"ver. 0.000", false},   {"VER. 1.3", false},        {"", false},
      {"<html>Not found</html>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_newer_version(c.answer, "1.203"), c.newer) << c.answer;
}

TEST(VersionCheck, AsksTheVersionQueryOfTheConfiguredSite) {
  std::string asked;
  std::vector<bool> answers;
  // Answers at once inside the call, so the results can be checked right after Check_Version
  // returns.
  const auto fetch = [&](const std::string& url, const std::function<void(const std::string&)>& done) {
    asked = url;
    done("VER. 9.999");
  };
  Check_Version("http://site.test/", fetch, [&](bool newer) { answers.push_back(newer); });
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The base address ends in a slash here and has none in the two calls below; the result has
  // exactly one slash either way.
  EXPECT_EQ(asked, "http://site.test/home/download/GetversionSW.asp?nomesw=CS48153");
  EXPECT_EQ(download_page_url("http://site.test"), "http://site.test/Home/download/download.asp#GW48153");
  EXPECT_EQ(home_page_url("http://site.test"), "http://site.test/HOME/default.asp?frompg=CS48153");
}

}  // namespace
}  // namespace mosaicor
