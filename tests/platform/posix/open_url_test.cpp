/*
 * Checks that open_url_with hands the address to the opener program as a single, unexpanded
 * argument, using a small script that records what it received.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/open_url.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

TEST(OpenUrl, PassesTheAddressAsOneArgumentWithoutAShell) {
  test::TempDir dir;
  const auto out = dir.path() / "arg.txt";
  const auto opener = dir.path() / "opener.sh";
  // The script writes to a temporary name and renames it, so the polling loop below, which waits
  // up to 500 x 10 ms = 5 s, never sees a half-written file.
  test::write_file(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.string() + ".tmp'\nmv '" +
                               out.string() + ".tmp' '" + out.string() + "'\n");
  ::chmod(opener.c_str(), 0700);
  const std::string url = "http://site.test/Home/download/download.asp?a=1&b=$(echo x) #GW48153";
  ASSERT_TRUE(open_url_with(opener.string(), url));
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(out), "1|" + url);
  EXPECT_FALSE(open_url_with((dir.path() / "missing-opener").string(), url));
}

}  // namespace
}  // namespace mosaicor::platform
