// The desktop program answers --version and --help before it opens a window (so with no
// display at all, as help2man and package checks run it).
#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "tests/support/program_run.h"

namespace mosaicor {
namespace {

TEST(DesktopProgramOptions, VersionAndHelpWithoutAWindow) {
  const test::Program_Run version = test::run_program(test::program_path("mosaicor"), {"--version"});
  EXPECT_EQ(version.exit_code, 0) << version.err;
  EXPECT_EQ(version.out, std::string("mosaicor ") + build::kSoftwareVersion + "\n");
  const test::Program_Run help = test::run_program(test::program_path("mosaicor"), {"--help"});
  EXPECT_EQ(help.exit_code, 0) << help.err;
  EXPECT_TRUE(test::contains(help.out, "Usage: mosaicor [--help] [--version]")) << help.out;
}

}  // namespace
}  // namespace mosaicor
