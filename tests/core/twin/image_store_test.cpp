// The simulator's store: the bank pair is replaced whole or not at all, whatever step of the
// save fails, and the store is its owner's alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/atomic_file.h"
#include "tests/core/twin/image_store_fixture.h"
#include "tests/support/test_support.h"

namespace mosaicor::twin {
namespace {

namespace fs = std::filesystem;
using test::generation_folders;
using test::steps_of_a_save;

class ImageStore : public ::testing::Test {
 protected:
  // The injector outlives a test and holds references to its locals. A failed ASSERT returns
  // before the test can clear it, so it is cleared here too, or the next test's writes would call
  // into dead variables.
  ~ImageStore() override { set_write_fault_injector(nullptr); }
  test::TempDir dir;
  std::string folder() const { return (dir.path() / "store").string(); }
};

TEST_F(ImageStore, APairFailingAtAnyStepLeavesTheOldPairInForce) {
  // A trial save counts the steps. It gives 0 if the store can't be opened or saved, and without
  // the check below the loop would then run no rounds and pass.
  const int steps = steps_of_a_save(folder());
  ASSERT_GE(steps, 6) << "three files, each opened, written, flushed and renamed";
  for (int failing = 1; failing <= steps; ++failing) {
    SCOPED_TRACE("step " + std::to_string(failing) + " of " + std::to_string(steps) + " fails");
    // A new store for each failing step keeps leftovers of one round out of the next.
    test::TempDir place;
    const std::string at = (place.path() / "store").string();
    Result<Image_Store> store = Image_Store::open(at);
    ASSERT_TRUE(store) << store.error();
    ASSERT_TRUE(store->save_configuration("old1", "old2"));
    int call = 0;
    // Returning true makes that one step fail; later calls succeed, so any file work after the
    // failure runs undisturbed.
    set_write_fault_injector([&](WriteStep, const std::string&) { return ++call == failing; });
    EXPECT_FALSE(store->save_configuration("new1", "new2"));
    set_write_fault_injector(nullptr);

    // A second store object shows what the disk holds, not what the first one remembers.
    Result<Image_Store> reopened = Image_Store::open(at);
    ASSERT_TRUE(reopened) << reopened.error();
    Result<Image_Store::Pair> pair = reopened->configuration();
    ASSERT_TRUE(pair) << pair.error();
    EXPECT_EQ(pair->bank1 + " " + pair->bank2, "old1 old2");
    // One folder means the failed save's half-made generation is gone by the time the store is
    // open again.
    EXPECT_EQ(generation_folders(at), 1);
    // The disk recovers: the same save goes through.
    ASSERT_TRUE(reopened->save_configuration("new1", "new2"));
    EXPECT_EQ(reopened->configuration()->bank1 + " " + reopened->configuration()->bank2, "new1 new2");
    EXPECT_EQ(generation_folders(at), 1);
  }
}

TEST_F(ImageStore, AStoreOfOlderVersionsBecomesItsFirstPair) {
  fs::create_directories(folder());
  test::write_file(fs::path(folder()) / "bank1.bin", "b1");
  test::write_file(fs::path(folder()) / "bank2.bin", "b2");
  Result<Image_Store> store = Image_Store::open(folder());
  ASSERT_TRUE(store) << store.error();
  EXPECT_EQ(store->configuration()->bank1 + store->configuration()->bank2, "b1b2");
  // The old file is gone from its place after opening, so the pair isn't kept twice.
  EXPECT_FALSE(fs::exists(fs::path(folder()) / "bank1.bin"));
  // A store without a pair reports an error instead of handing out two empty banks.
  EXPECT_FALSE(Image_Store::open((dir.path() / "empty").string())->configuration());
}

// bank1 holds the SNMPv3 pass phrases and the communities in clear text.
TEST_F(ImageStore, TheStoreIsItsOwnersAlone) {
  if (test::kOnWindows) GTEST_SKIP() << test::kNoModeBits;
  fs::create_directories(folder());
  // Starting with full access for everybody makes the last check prove that an existing folder is
  // tightened, not just a new one.
  fs::permissions(folder(), fs::perms::all);  // as an older version left it
  Result<Image_Store> store = Image_Store::open(folder());
  ASSERT_TRUE(store) << store.error();
  ASSERT_TRUE(store->save_configuration("b1", "b2"));
  ASSERT_TRUE(store->save_firmware("fw"));
  ASSERT_TRUE(make_owner_only_folder((fs::path(folder()) / "snmp-state").string()));
  for (const auto& e : fs::recursive_directory_iterator(folder())) {
    const fs::perms p = fs::status(e.path()).permissions();
    const fs::perms expected =
        e.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(p, expected) << e.path();
  }
  // The recursive walk visits what is inside the folder but not the folder itself, so that is
  // checked separately.
  EXPECT_EQ(fs::status(folder()).permissions(), fs::perms::owner_all);
}

}  // namespace
}  // namespace mosaicor::twin
