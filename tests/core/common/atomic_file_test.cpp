#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheFile) {
  test::TempDir dir;
  const std::string path = (dir.path() / "doc.xml").string();
  ASSERT_TRUE(write_file_atomically(path, "first"));
  ASSERT_TRUE(write_file_atomically(path, "second"));
  EXPECT_EQ(test::read_file(path), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, FaultAtEachStepKeepsTheOldFileWhole) {
  for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    test::TempDir dir;
    const std::string path = (dir.path() / "doc.xml").string();
    ASSERT_TRUE(write_file_atomically(path, "old content"));
    set_write_fault_injector([failing](WriteStep step, const std::string&) { return step == failing; });
    const Status st = write_file_atomically(path, "new content that never lands");
    set_write_fault_injector(nullptr);
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().find(path), std::string::npos) << st.error();
    EXPECT_EQ(test::read_file(path), "old content");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

TEST(AtomicFile, MissingFolderFailsWithMessage) {
  test::TempDir dir;
  const Status st = write_file_atomically((dir.path() / "no" / "doc.xml").string(), "x");
  ASSERT_FALSE(st);
  EXPECT_FALSE(st.error().empty());
}

TEST(AtomicFile, OwnerOnlyFileIsNotReadableByOthers) {
  if (test::kOnWindows) GTEST_SKIP() << test::kNoModeBits;
  test::TempDir dir;
  const std::string path = (dir.path() / "secret.xml").string();
  ASSERT_TRUE(write_file_atomically(path, "key", FileAccess::OwnerOnly));
  const auto perms = fs::status(path).permissions();
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

}  // namespace
}  // namespace mosaicor
