/*
 * Tests where the program keeps its data and how a per-user data folder is filled. First a place
 * is chosen from the program folder, whether it is writable, a marker file and the user folder.
 * Setting up the workspace then points its paths at the data folder and, for a per-user place,
 * copies the shipped files there. Setup may run again on the same folders, and file times decide
 * whether a shipped file replaces the user's copy.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/workspace.h"
#include "core/app/workspace_place.h"
#include "core/common/atomic_file.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(WorkspacePlace, ChoosesPortableOrPerUser) {
  TempDir plain;
  TempDir marked;
  // The marker's presence in the folder sets this case apart; it makes even a writable program
  // folder count as a package's.
  test::write_file(marked.path() / kPerUserMarkerFile, "packaged");
  const std::string user = "/home/u/.local/share/mosaicor";
  const struct {
    const char* why;
    // A reference, so both temporary folders must outlive the table.
    const TempDir& program;
    bool writable;
    std::string user_folder;
    bool per_user;
  } cases[] = {
      {"writable program folder: everything beside the program", plain, true, user, false},
      {"program folder of the system", plain, false, user, true},
      {"a package's folder that this user (root) may write", marked, true, user, true},
      {"no user folder known: the program folder is all there is", plain, false, "", false},
      {"marked, but no user folder known", marked, true, "", false},
  };
  for (const auto& c : cases) {
    // Per user needs a known user folder and, besides, a program folder that is either not
    // writable or marked. With an empty user folder the program folder is used in each case, even
    // when it cannot be written.
    const Workspace_Place place = choose_workspace_place(c.program.str(), c.writable, c.user_folder);
    EXPECT_EQ(place.program_folder, c.program.str()) << c.why;
    EXPECT_EQ(place.data_folder, c.per_user ? user : c.program.str()) << c.why;
    EXPECT_EQ(place.per_user(), c.per_user) << c.why;
  }
}

class PerUserWorkspace : public ::testing::Test {
 protected:
  // Lays out a small installed program before each test; the user folder is not created here, so
  // its existence later shows what setup did.
  PerUserWorkspace() {
    test::write_file(program() / "LANGUAGE" / "Deutsch.lng", "STR0015 = Neue Konfiguration\n");
    test::write_file(program() / "LANGUAGE" / "Deutsch.bmp", "BM flag");
    test::write_file(program() / "MASTER" / "Sim48153_IP.sim", "image");
  }
  // The fault injector is global, so it is removed even when a test ends early and cannot fail the
  // writes of the next one.
  ~PerUserWorkspace() override { set_write_fault_injector(nullptr); }
  fs::path program() const { return dir_.path() / "opt" / "mosaicor"; }
  fs::path user() const { return dir_.path() / "home" / ".local" / "share" / "mosaicor"; }
  Workspace_Place place() const { return {program().string(), user().string()}; }
  // Runs the same setup as often as a test calls it, on the same workspace and folders, like
  // repeated program starts.
  void set_up() { set_up_workspace(ws_, place()); }
  TempDir dir_;
  Workspace ws_;
};

TEST_F(PerUserWorkspace, FoldersAndSettingsLiveInTheUsersFolderWithTheShippedFiles) {
  set_up();
  EXPECT_EQ(ws_.program_folder, program().string());  // the updater is started from there
  EXPECT_EQ(ws_.settings_file, (user() / "Mosaicor.xml").string());
  EXPECT_EQ(ws_.projects_folder, (user() / "PROJECTS").string());
  EXPECT_EQ(ws_.language_folder, (user() / "LANGUAGE").string());
  EXPECT_EQ(ws_.master_folder, (user() / "MASTER").string());
  EXPECT_TRUE(fs::is_directory(user() / "PROJECTS"));
  // The program folder may be read-only in such an installation, so setup must not create anything
  // for projects in it.
  EXPECT_FALSE(fs::exists(program() / "PROJECTS"));
  EXPECT_EQ(test::read_file(user() / "LANGUAGE" / "Deutsch.lng"), "STR0015 = Neue Konfiguration\n");
  EXPECT_EQ(test::read_file(user() / "LANGUAGE" / "Deutsch.bmp"), "BM flag");
  EXPECT_EQ(test::read_file(user() / "MASTER" / "Sim48153_IP.sim"), "image");
}

// A newer package brings its files; a file the user changed after the shipped one stays,
// and so does the user's own file; a copy that fails leaves the old file whole.
TEST_F(PerUserWorkspace, ShippedFilesReplaceOnlyOlderCopies) {
  set_up();
  const fs::path shipped = program() / "LANGUAGE" / "Deutsch.lng";
  const fs::path copy = user() / "LANGUAGE" / "Deutsch.lng";
  const fs::file_time_type first = fs::last_write_time(shipped);
  // The copy takes over the time of the shipped file; otherwise its own, later time would make it
  // look changed by the user.
  EXPECT_EQ(fs::last_write_time(copy), first);

  test::write_file(copy, "STR0015 = Meine Konfiguration\n");
  // Times are set by hand so the result does not depend on the clock: the copy is now one hour
  // newer than the shipped file and must stay.
  fs::last_write_time(copy, first + std::chrono::hours(1));
  test::write_file(user() / "LANGUAGE" / "Eigene.lng", "STR0015 = Eigene\n");
  set_up();
  EXPECT_EQ(test::read_file(copy), "STR0015 = Meine Konfiguration\n");
  EXPECT_EQ(test::read_file(user() / "LANGUAGE" / "Eigene.lng"), "STR0015 = Eigene\n");

  test::write_file(shipped, "STR0015 = Neue Konfiguration 2\n");
  // Two hours against the copy's one: the shipped file is now the newer and is due to replace the
  // user's text.
  fs::last_write_time(shipped, first + std::chrono::hours(2));
  // Setup runs with every write failing, and the user's text must survive whole.
  set_write_fault_injector([](WriteStep step, const std::string&) { return step == WriteStep::Write; });
  set_up();
  EXPECT_EQ(test::read_file(copy), "STR0015 = Meine Konfiguration\n");

  set_write_fault_injector(nullptr);
  // The failed attempt left the copy with its older time, so the next setup tries again and
  // succeeds.
  set_up();
  EXPECT_EQ(test::read_file(copy), "STR0015 = Neue Konfiguration 2\n");
}

// Given just the program folder, setup uses it for settings and languages too, and the user folder
// never comes into being.
TEST_F(PerUserWorkspace, PortableLayoutCopiesNothing) {
  set_up_workspace(ws_, program().string());
  EXPECT_EQ(ws_.settings_file, (program() / "Mosaicor.xml").string());
  EXPECT_EQ(ws_.language_folder, (program() / "LANGUAGE").string());
  EXPECT_FALSE(fs::exists(user()));
}

}  // namespace
}  // namespace mosaicor
