/*
 * Saves small files into a fresh temporary folder and checks what is on disk afterwards: the
 * contents, the number of entries, the permission bits and the links. Failures are forced through
 * a process-wide fault injector that is asked at each write step, so a test that sets it has to
 * clear it again. Tests that depend on mode bits or symbolic links skip themselves where the
 * platform has none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/atomic_file.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheFile) {
  test::TempDir dir;
  const std::string path = (dir.path() / "doc.xml").string();
  ASSERT_TRUE(write_file_atomically(path, "first"));
  ASSERT_TRUE(write_file_atomically(path, "second"));
  EXPECT_EQ(test::read_file(path), "second");
  // One entry in the folder means that the second save replaced the first and left no temporary
  // file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, FaultAtEachStepKeepsTheOldFileWhole) {
  for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    test::TempDir dir;
    const std::string path = (dir.path() / "doc.xml").string();
    // The old file has to be saved before the injector is set, or this write would fail as well.
    ASSERT_TRUE(write_file_atomically(path, "old content"));
    set_write_fault_injector([failing](WriteStep step, const std::string&) { return step == failing; });
    const Status st = write_file_atomically(path, "new content that never lands");
    // Cleared before the assertions, because a failing ASSERT returns from the test and would
    // leave the fault active for later ones.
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
  // The folder "no" is never created, so the save has to report the failure rather than make the
  // missing parent.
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
  // The mask keeps just the group and other bits: mode 0600 leaves nothing, while 0644 would leave
  // 044 and fail.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// A link the user made stays a link: the file it names gets the bytes, replaced as any file.
TEST(AtomicFile, ALinkStaysALinkAndItsFileIsSaved) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "real");
  test::write_file(dir.path() / "real" / "doc.xml", "old");
  std::error_code ec;
  // The target is relative and so counts from the link's own folder, not from the working
  // directory of the test.
  fs::create_symlink(fs::path("real") / "doc.xml", dir.path() / "doc.xml", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  ASSERT_TRUE(write_file_atomically((dir.path() / "doc.xml").string(), "new"));
  // is_symlink looks at the link itself. A rename onto the link's name would have turned it into a
  // regular file.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "doc.xml"));
  EXPECT_EQ(test::read_file(dir.path() / "real" / "doc.xml"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1);
}

// Whatever waits at the old temporary name (a link to another file, left or planted) is
// neither followed nor replaced.
TEST(AtomicFile, AnythingAtTheTemporaryNameIsLeftAlone) {
  test::TempDir dir;
  test::write_file(dir.path() / "victim", "untouched");
  std::error_code ec;
  // The link occupies the name doc.xml.tmp before the save, so a writer that opened that name
  // would overwrite the victim.
  fs::create_symlink(dir.path() / "victim", dir.path() / "doc.xml.tmp", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  ASSERT_TRUE(write_file_atomically((dir.path() / "doc.xml").string(), "saved"));
  EXPECT_EQ(test::read_file(dir.path() / "doc.xml"), "saved");
  EXPECT_EQ(test::read_file(dir.path() / "victim"), "untouched");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "doc.xml.tmp"));
}

}  // namespace
}  // namespace mosaicor
