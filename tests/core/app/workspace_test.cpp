/*
 * Runs the workspace calls on real folders in a temporary directory and checks both the disk and
 * the Workspace they change. The fixture sets up one Workspace per test, so the folders and the
 * settings path are there before a project is created, listed, activated or reopened. Creating or
 * activating a project fills its name, folder and file paths together, and refusing or
 * deactivating one has to leave them empty. The last test carries a project over to a second
 * Workspace through the settings file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/app/workspace.h"
#include "tests/support/test_support.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class WorkspaceTest : public ::testing::Test {
 protected:
  WorkspaceTest() { set_up_workspace(ws_, dir_.str()); }
  fs::path projects() const { return fs::path(ws_.projects_folder); }
  // Makes the bare folder only: no bin inside and nothing activated, so ws_ still has no project
  // afterwards.
  void make_project(const std::string& name) { fs::create_directories(projects() / name); }
  TempDir dir_;
  Workspace ws_;
};

TEST_F(WorkspaceTest, SetUpCreatesFoldersBesideTheProgram) {
  for (const char* f : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(fs::is_directory(dir_.path() / f)) << f;
  EXPECT_EQ(ws_.projects_folder, (dir_.path() / "PROJECTS").string());
  EXPECT_EQ(ws_.settings_file, (dir_.path() / "Mosaicor.xml").string());
  EXPECT_FALSE(ws_.has_project());

  test::write_file(dir_.path() / "PROJECTS" / "keep.txt", "x");  // existing folders are left alone
  set_up_workspace(ws_, dir_.str());
  EXPECT_TRUE(fs::exists(dir_.path() / "PROJECTS" / "keep.txt"));
}

TEST_F(WorkspaceTest, CreateProjectMakesFolderWithBinAndActivatesIt) {
  EXPECT_TRUE(create_project(ws_, "Plant 1"));
  EXPECT_TRUE(fs::is_directory(projects() / "Plant 1" / "bin"));
  EXPECT_TRUE(fs::is_empty(projects() / "Plant 1" / "bin"));
  // Counts the direct entries: 1 means bin is alone, so ParGen.xml is not there yet although
  // paths.par_gen already names it.
  EXPECT_EQ(std::distance(fs::directory_iterator(projects() / "Plant 1"), fs::directory_iterator()), 1);
  EXPECT_EQ(ws_.project_name, "Plant 1");
  EXPECT_EQ(ws_.project_folder, (projects() / "Plant 1").string());
  EXPECT_EQ(ws_.paths.par_gen, (projects() / "Plant 1" / "ParGen.xml").string());
  EXPECT_EQ(active_name_from_folder(ws_), "Plant 1");
}

TEST_F(WorkspaceTest, CreateProjectRefusals) {
  make_project("Existing");
  const struct {
    const char* name;
    int text;
  } cases[] = {
      {"", 107},
      {"Existing", 106},
      {"EXISTING", 106},  // letter case is ignored, as on the program's home file system
      {"existing", 106},
      {"a/b", 105},       // a name must stay one folder inside PROJECTS
      {"a\\b", 105},
      {"..", 105},
      {".", 105},
      {"../escape", 105},
      {"/tmp/abs", 105},
      {"tab\tname", 105},
      {"line\nbreak", 105},
      {" padded ", 105},  // two names that look alike in the Open list; Windows cannot hold it
      {"trailing ", 105},
      {" leading", 105},
  };
  // A name refused as not valid says what a name may hold after the table's text.
  const auto message = [](int text) {
    return text == 105 ? texts::tr(105) + "\n" + texts::tr(texts::own::kProjectNameRule) : texts::tr(text);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::refusal(create_project(ws_, c.name)), message(c.text));
    // ws_ is shared by all rows, so a name wrongly accepted would make the later rows fail here
    // too.
    EXPECT_FALSE(ws_.has_project());
  }
  // The length 5 keeps the NUL and the x after it; a plain const char*, as in the table, would end
  // at "nul".
  EXPECT_EQ(test::refusal(create_project(ws_, std::string("nul\0x", 5))), message(105));
  // Where "../escape" would have landed, beside PROJECTS; "a/b" would have left an "a" inside it.
  EXPECT_FALSE(fs::exists(dir_.path() / "escape"));
  EXPECT_FALSE(fs::exists(projects() / "a"));
}

TEST_F(WorkspaceTest, CreateProjectTakesTheNameAsTyped) {
  EXPECT_TRUE(create_project(ws_, "Plant  room"));  // blanks inside are kept
  EXPECT_TRUE(fs::is_directory(projects() / "Plant  room"));
  EXPECT_EQ(ws_.project_name, "Plant  room");
}

TEST_F(WorkspaceTest, FolderThatCannotBeCreatedGives105) {
  test::write_file(projects() / "file", "not a folder");  // a file blocks the folder
  // The name itself is valid, so the text comes without the rule on names that follows it in the
  // refusals above.
  EXPECT_EQ(test::refusal(create_project(ws_, "file")), texts::tr(105));
  EXPECT_FALSE(ws_.has_project());
}

TEST_F(WorkspaceTest, ListingSkipsHiddenFoldersAndFiles) {
  make_project("B");
  make_project("a");
  make_project(".hidden");
  test::write_file(projects() / "file.xml", "x");
  std::vector<std::string> names = Load_Existing_Configuration(ws_);
  std::sort(names.begin(), names.end());  // the listing itself is in file-system order
  // std::sort compares bytes, so "B" (66) comes before "a" (97).
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a"}));
}

TEST(SearchOpenConf, FirstMatchIgnoringCase) {
  const std::vector<std::string> names{"Alpha", "beta", "BETA"};
  // Both "beta" (1) and "BETA" (2) match, and the lower index wins.
  EXPECT_EQ(Search_Open_Conf(names, "BeTa"), 1);
  EXPECT_EQ(Search_Open_Conf(names, "alpha"), 0);
  EXPECT_EQ(Search_Open_Conf(names, "gamma"), -1);
  EXPECT_EQ(Search_Open_Conf(names, ""), -1);
  EXPECT_EQ(Search_Open_Conf({}, "x"), -1);
}

TEST_F(WorkspaceTest, SetFilesFollowsTheProjectFolder) {
  activate_project(ws_, "P");
  const fs::path folder = projects() / "P";
  EXPECT_EQ(ws_.paths.bacnet_access, (folder / "BACnet_Master_Access.xml").string());
  EXPECT_EQ(ws_.paths.snmp_trap, (folder / "SNMP_Trap.xml").string());
  // ASSERT, since front() and back() below are undefined on an empty vector.
  ASSERT_EQ(ws_.paths.other_editors.size(), 17u);
  EXPECT_EQ(ws_.paths.other_editors.front(), (folder / "Modbus_Master_Access.xml").string());
  EXPECT_EQ(ws_.paths.other_editors.back(), (folder / "DMX_Default_Values.xml").string());

  activate_project(ws_, "");
  EXPECT_FALSE(ws_.has_project());
  EXPECT_EQ(ws_.project_name, "");
  EXPECT_EQ(ws_.paths.par_gen, "");  // nothing is read or written without a configuration
  EXPECT_EQ(active_name_from_folder(ws_), "");
}

TEST_F(WorkspaceTest, ReopenLastProject) {
  make_project("Kept");
  // The EDE folder falls back only when blank: to the project's folder if one was reopened, else
  // to PROJECTS. "../PROJECTS" leads to a folder that exists, so existence alone must not be
  // enough to reopen it.
  const struct {
    const char* remembered;
    const char* ede_before;
    bool active;
    std::string ede_after;
  } cases[] = {
      {"Kept", "", true, (projects() / "Kept").string()},
      {"Kept", "/my/ede", true, "/my/ede"},
      {"Deleted", "  ", false, ws_.projects_folder},
      {"", "", false, ws_.projects_folder},
      {"../PROJECTS", "", false, ws_.projects_folder},  // an edited settings file stays inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    // Puts back the state that loading the settings leaves: a name without a folder. The paths are
    // not reset, so the "Deleted" row, coming after two that activate "Kept", also shows that a
    // failed reopening empties them.
    ws_.project_name = c.remembered;
    ws_.project_folder.clear();
    ws_.ede_folder = c.ede_before;
    reopen_last_project(ws_);
    EXPECT_EQ(ws_.has_project(), c.active);
    EXPECT_EQ(ws_.project_name, c.active ? c.remembered : "");
    EXPECT_EQ(ws_.ede_folder, c.ede_after);
    EXPECT_EQ(ws_.paths.par_gen.empty(), !c.active);
  }
}

TEST_F(WorkspaceTest, SettingsThenReopenAtStart) {
  make_project("Site");
  ws_.project_name = "Site";
  ws_.language = "Deutsch";
  ASSERT_TRUE(Save_Setting(ws_));

  Workspace next;
  // The order matters: set-up gives the settings path that loading reads, and loading gives the
  // name that reopening looks for in PROJECTS.
  set_up_workspace(next, dir_.str());
  load_settings(next);
  reopen_last_project(next);
  EXPECT_TRUE(next.has_project());
  EXPECT_EQ(active_name_from_folder(next), "Site");
  EXPECT_EQ(next.language, "Deutsch");
}

}  // namespace
}  // namespace mosaicor
