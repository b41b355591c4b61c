// The saving hooks of every system, as every program sets them at start (platform/file_saving.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/atomic_file.h"
#include "platform/file_saving.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

namespace fs = std::filesystem;

class SystemFileSaving : public ::testing::Test {
 protected:
  void SetUp() override { use_system_file_saving(); }
  void TearDown() override {
    set_write_fault_injector(nullptr);
    set_file_saving(standard_file_saving());
  }
};

// The folder of a save moves away while the save runs (a user renames the project, a sync
// tool moves it): the temporary file, a whole bank with its pass phrases perhaps, is removed
// from the folder it was made in, wherever that folder is now, through the folder held open
// (POSIX unlinkat, Windows NtOpenFile relative to the folder's handle). Likewise for the bank
// pair, whose old bank is kept under a second name until both new ones are in place.
TEST_F(SystemFileSaving, AFailedSaveLeavesNothingInItsFolderEvenOneThatMovedAway) {
  for (const bool moves : {false, true}) {
    if (moves && test::running_under_wine())
      GTEST_SKIP() << "Wine deletes a file by the path its folder had when the folder's handle was opened";
    for (const WriteStep step : {WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
      for (const bool pair : {false, true}) {
        SCOPED_TRACE(std::string(moves ? "moved, " : "in place, ") + (pair ? "pair, " : "one file, ") + "step " +
                     std::to_string(static_cast<int>(step)));
        test::TempDir dir;
        const fs::path folder = dir.path() / "project", moved = moves ? dir.path() / "moved" : folder;
        fs::create_directories(folder);
        test::write_file(folder / "bank2.bin", "old bank2");
        const fs::path last = folder / (pair ? "bank2.bin" : "bank1.bin");
        set_write_fault_injector([&](WriteStep s, const std::string& path) {
          if (s != step || fs::path(path) != last) return false;
          if (moves) fs::rename(folder, moved);
          return true;
        });
        const Status saved =
            pair ? write_files_atomically({{(folder / "bank1.bin").string(), "new bank1"},
                                           {(folder / "bank2.bin").string(), "new bank2"}},
                                          FileAccess::OwnerOnly)
                 : write_file_atomically(last.string(), "new bank1", FileAccess::OwnerOnly);
        set_write_fault_injector(nullptr);
        ASSERT_FALSE(saved);
        ASSERT_TRUE(fs::exists(moved));
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(moved)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"bank2.bin"});
        EXPECT_EQ(test::read_file(moved / "bank2.bin"), "old bank2");
      }
    }
  }
}

}  // namespace
}  // namespace mosaicor::platform
