/*
 * Checks which folders count as writable and where the user's data folder lies. Permission bits do
 * not stop root, so the writability question is asked in a forked child that gives up its rights
 * and reports through its exit code. The data folder cases change environment variables through
 * ScopedEnv, which restores them at the end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/program_folder.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

namespace fs = std::filesystem;

// is_folder_writable asked as the unprivileged user nobody (root may write anywhere; the
// tests run as root) in a child process: bit 0 = the open folder, bit 1 = the closed one.
int writable_as_nobody(const std::string& open, const std::string& closed) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first: once the user is no longer root, the process may not change its group.
    // Exit code 100 cannot be mistaken for an answer, as the two bits give at most 3.
    if (::geteuid() == 0 && (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(100);
    ::_exit((is_folder_writable(open) ? 1 : 0) | (is_folder_writable(closed) ? 2 : 0));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UserFolders, WritableFolder) {
  test::TempDir dir;
  EXPECT_TRUE(is_folder_writable(dir.str()));
  EXPECT_FALSE(is_folder_writable((dir.path() / "missing").string()));

  const fs::path open = dir.path() / "open";
  const fs::path closed = dir.path() / "closed";
  fs::create_directories(open);
  fs::create_directories(closed);
  // The parent folder is opened as well, since nobody must be able to pass through it to reach the
  // two folders inside.
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(open, fs::perms::all);
  fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const int answers = writable_as_nobody(open.string(), closed.string());
  if (answers == 100) GTEST_SKIP() << "cannot become an ordinary user here";
  // 1 means bit 0 set and bit 1 clear; 3 would mean that the closed folder was reported writable
  // too.
  EXPECT_EQ(answers, 1) << "open folder writable, closed folder not";
}

// Sets an environment variable (nullptr: removes it) for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the text getenv points to may change with the setenv below.
    // An unset variable leaves old_ empty, and the destructor then removes the variable again
    // instead of setting it to "".
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolders, UserDataFolderFollowsTheXdgRule) {
  const ScopedEnv home("HOME", "/home/anna");
  // HOME is fixed so that the fallback path is known. Unset, empty and relative values of
  // XDG_DATA_HOME must all lead to it.
  const struct {
    const char* xdg_data_home;
    const char* expected;
  } cases[] = {
      {"/data/anna", "/data/anna/mosaicor"},
      {nullptr, "/home/anna/.local/share/mosaicor"},
      {"", "/home/anna/.local/share/mosaicor"},
      {"relative/data", "/home/anna/.local/share/mosaicor"},  // not absolute: ignored
  };
  for (const auto& c : cases) {
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    EXPECT_EQ(user_data_folder(), c.expected) << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
}

}  // namespace
}  // namespace mosaicor::platform
