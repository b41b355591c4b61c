// The simulator dying part way through storing a bank pair: a child process saves a pair and
// is ended (no clean-up of any kind) before each of the save's steps in turn. The next start
// finds the old pair or, once the switch is made, the new one; never a mix.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/core/twin/image_store_fixture.h"
#include "tests/support/test_support.h"

namespace mosaicor::twin {
namespace {

TEST(ImageStoreKilled, ARestartFindsTheOldPairOrTheNewNeverAMix) {
  test::TempDir scratch;
  const int steps = test::steps_of_a_save((scratch.path() / "s").string());
  ASSERT_GT(steps, 0);
  for (int killed_before = 1; killed_before <= steps + 1; ++killed_before) {
    SCOPED_TRACE("killed before step " + std::to_string(killed_before) + " of " + std::to_string(steps));
    test::TempDir dir;
    const std::string at = (dir.path() / "store").string();
    ASSERT_TRUE(Image_Store::open(at)->save_configuration("old1", "old2"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int call = 0;
      set_write_fault_injector([&](WriteStep, const std::string&) {
        if (++call == killed_before) _exit(9);
        return false;
      });
      Result<Image_Store> store = Image_Store::open(at);
      _exit(store && store->save_configuration("new1", "new2") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), killed_before <= steps ? 9 : 0);

    Result<Image_Store> restarted = Image_Store::open(at);
    ASSERT_TRUE(restarted) << restarted.error();
    Result<Image_Store::Pair> pair = restarted->configuration();
    ASSERT_TRUE(pair) << pair.error();
    // The switch is the save's last step: killed before it, the old pair is in force.
    EXPECT_EQ(pair->bank1 + " " + pair->bank2, killed_before <= steps ? "old1 old2" : "new1 new2");
    EXPECT_EQ(test::generation_folders(at), 1) << "what the dead save left is gone";
  }
}

}  // namespace
}  // namespace mosaicor::twin
