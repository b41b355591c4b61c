// The saving hooks of POSIX systems, as every program sets them at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/common/atomic_file.h"
#include "platform/file_saving.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

namespace fs = std::filesystem;

class PosixFileSaving : public ::testing::Test {
 protected:
  void SetUp() override { use_system_file_saving(); }
  void TearDown() override { set_file_saving(standard_file_saving()); }
  test::TempDir dir;
};

TEST_F(PosixFileSaving, ReplacesTheFileKeepsLinksAndLeavesTheOldTemporaryNameAlone) {
  test::write_file(dir.path() / "victim", "untouched");
  fs::create_symlink(dir.path() / "victim", dir.path() / "doc.xml.tmp");
  fs::create_directories(dir.path() / "real");
  fs::create_symlink(fs::path("real") / "doc.xml", dir.path() / "doc.xml");  // to no file yet

  const std::string path = (dir.path() / "doc.xml").string();
  ASSERT_TRUE(write_file_atomically(path, "first"));
  ASSERT_TRUE(write_file_atomically(path, "second", FileAccess::OwnerOnly));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(test::read_file(dir.path() / "real" / "doc.xml"), "second");
  EXPECT_EQ(test::read_file(dir.path() / "victim"), "untouched");
  EXPECT_EQ(fs::status(dir.path() / "real" / "doc.xml").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1);
}

// A pipe (what /dev/stdout is under a pipeline) takes the bytes as they are.
TEST_F(PosixFileSaving, APipeIsWrittenInPlace) {
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Its reader opens first, without waiting, so the save's open never waits either; the few
  // bytes fit the pipe's buffer.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const Status s = write_file_atomically(fifo.string(), "through the pipe\r\n");
  std::string received;
  char buffer[64];
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
  close(reader);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(received, "through the pipe\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(PosixFileSaving, AFolderThatRefusesNewFilesGivesTheReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const Status s = write_file_atomically((dir.path() / "doc.xml").string(), "x");
  fs::permissions(dir.path(), fs::perms::owner_all);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("Permission denied"), std::string::npos) << s.error();
}

}  // namespace
}  // namespace mosaicor::platform
