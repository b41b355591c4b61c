#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace mosaicor {
namespace {

// Started without arguments from a command prompt, a script or another program (a console it
// shares), the command line says what is missing and ends at once: it waits for a key only in
// a console of its own (a double click in Explorer).
TEST(CliWithoutArguments, SaysWhatIsMissingAndEndsAtOnce) {
  const test::Program_Run r = test::run_cli({}, std::chrono::seconds(30));
  ASSERT_TRUE(r.ended) << "mosaicor-cli waited";
  EXPECT_NE(r.exit_code, 0);
  EXPECT_TRUE(test::contains(r.err, "A subcommand is required")) << r.err;
  EXPECT_FALSE(test::contains(r.out_and_err(), "Press a key")) << r.out;
}

}  // namespace
}  // namespace mosaicor
