/*
 * Tests how a configuration is created, opened, browsed for and remembered, through the New and
 * Open windows. The tests make real folders under PROJECTS or elsewhere in the fixture's folder,
 * act on a window, and then compare the workspace, the captions of the main window and the list.
 * Windows are either shown directly, so that they can be inspected between steps, or opened by a
 * main window button, with the user's part queued beforehand through on_next_modal.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/app/workspace.h"
#include "gui/main/main_window.h"
#include "gui/project/new_project_window.h"
#include "gui/project/open_conf_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

namespace fs = std::filesystem;

// The program is already running when a test body begins, so the project folders are made after
// start() and the Open window has to read them when it is shown.
class ProjectWindowsTest : public ShellFixture {
 protected:
  void SetUp() override { start(); }
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  Workspace& ws() { return main().workspace(); }
};

TEST_F(ProjectWindowsTest, NewConfigurationRefusesBadNamesAndKeepsTheWindowOpen) {
  const char* const kNotValid =
      "Error! Name project is not valid\nA project name is the name of one folder: letters, digits, blanks and "
      "signs, but no / or \\, no control characters, not \".\" or \"..\", and no blank at its start or end.";
  // The folder must be on disk for the second case, which is refused as a duplicate.
  fs::create_directories(dir.path() / "PROJECTS" / "Existing");
  // An empty name and an existing folder have messages of their own; the other three names break
  // the rules for a folder name and share one text.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "Error! Name Project is not valid"},
      {"Existing", "Error! Name project is not valid because directory already exists"},
      {"a/b", kNotValid},
      {"..", kNotValid},
      {"Plant B ", kNotValid},  // would look like "Plant B" in the Open list
  };
  TFNew_Project& window = app->new_project();
  auto* name = control<QLineEdit>(window, "E_New_Proj");
  for (const auto& c : cases) {
    boxes.shown.clear();
    // Shown without a modal loop, so the click on OK returns here and the refused window can be
    // examined.
    window.show();
    name->setText(QString::fromUtf8(c.name));
    control<QPushButton>(window, "Btn_OK")->click();
    // Fatal, because the next line reads the first box; the name tells which case failed.
    ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
    EXPECT_EQ(boxes.shown[0].text, c.message);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(name->text(), QString::fromUtf8(c.name));  // kept as typed
    window.hide();
  }
  EXPECT_FALSE(ws().has_project());
}

TEST_F(ProjectWindowsTest, EnterInTheNameBoxCreatesAndActivatesTheConfiguration) {
  on_next_modal([&](QDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
    EXPECT_TRUE(name->text().isEmpty());
    // Two blanks inside the name are allowed and must not be merged into one; blanks are refused
    // only at the start or end.
    QTest::keyClicks(name, QStringLiteral("Plant  B"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  control<QPushButton>(main(), "Btn_New")->click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ws().project_name, "Plant  B");  // as typed
  // Creating the configuration also makes its bin folder, which starts out empty.
  EXPECT_TRUE(fs::is_directory(dir.path() / "PROJECTS" / "Plant  B" / "bin"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "PROJECTS" / "Plant  B" / "bin"));
  EXPECT_EQ(caption(main(), "L_Name_Conf"), "Opened Configuration of the Converter : ");
  EXPECT_EQ(caption(main(), "L_Name_Conf_L2"), "Plant  B");
  EXPECT_FALSE(ws().paths.par_gen.empty());
}

TEST_F(ProjectWindowsTest, OpenWindowSelectsTheActiveConfigurationIgnoringCase) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) fs::create_directories(dir.path() / "PROJECTS" / name);
  TFOpenConf& window = app->open_conf();
  auto* list = control<QListWidget>(window, "ListBox1");

  window.show();  // none active: the first item
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentRow(), 0);
  // The first name is already taken over when the window appears, before the user touches the
  // list.
  EXPECT_EQ(window.Name_Conf, window.SL[0]);
  window.hide();

  activate_project(ws(), "BETA");  // another letter case than the folder
  window.show();
  // With nothing selected currentRow() is -1, which the cast below would turn into a huge index,
  // so the test stops here in that case.
  ASSERT_GE(list->currentRow(), 0);
  EXPECT_EQ(window.SL[static_cast<std::size_t>(list->currentRow())], "Beta");
  EXPECT_EQ(window.Name_Conf, "Beta");
  // The remainder wraps the last of the three rows to the first, so the row changes and stays
  // valid wherever Beta stands. Name_Conf must follow without a click on OK.
  list->setCurrentRow((list->currentRow() + 1) % 3);  // by mouse or keyboard
  EXPECT_EQ(window.Name_Conf, window.SL[static_cast<std::size_t>(list->currentRow())]);
  window.hide();
}

// The configurations opened last stand at the top of the Open list, most recent first.
TEST_F(ProjectWindowsTest, OpenWindowListsTheRecentConfigurationsFirst) {
  for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) fs::create_directories(dir.path() / "PROJECTS" / name);
  // From the newest back, the calls give Alpha, Gone, alpha and Gamma. Gone has no folder and
  // alpha is Alpha again, which leaves Alpha and then Gamma at the top.
  activate_project(ws(), "Gamma");
  activate_project(ws(), "alpha");  // as typed in another case: still Alpha's place
  activate_project(ws(), "Gone");   // a folder no longer there is left out of the list
  activate_project(ws(), "Alpha");
  TFOpenConf& window = app->open_conf();
  window.show();
  // Four entries for four folders: the two spellings of Alpha make no second line, and Beta and
  // Delta are listed though never opened.
  ASSERT_EQ(window.SL.size(), 4u);
  EXPECT_EQ(window.SL[0], "Alpha");
  EXPECT_EQ(window.SL[1], "Gamma");
  EXPECT_EQ(control<QListWidget>(window, "ListBox1")->item(0)->text(), QStringLiteral("Alpha"));
  window.hide();
}

TEST_F(ProjectWindowsTest, OpenConfigurationActivatesTheChosenOneAndCancelChangesNothing) {
  for (const char* name : {"Alpha", "Beta"}) fs::create_directories(dir.path() / "PROJECTS" / name);
  on_next_modal([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    const auto items = list->findItems(QStringLiteral("Beta"), Qt::MatchExactly);
    list->setCurrentItem(items.at(0));
    dialog.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
  });
  control<QPushButton>(main(), "Btn_Open")->click();
  EXPECT_EQ(ws().project_name, "Beta");
  EXPECT_EQ(caption(main(), "L_Name_Conf_L2"), "Beta");
  EXPECT_TRUE(ws().paths.par_gen.find("Beta") != std::string::npos);

  // Beta is active from the step before, so Cancel has something to leave unchanged.
  on_next_modal([](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click(); });
  control<QPushButton>(main(), "Btn_Open")->click();
  EXPECT_EQ(ws().project_name, "Beta");

  // Enter in the list opens the chosen one.
  on_next_modal([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    list->setFocus();
    list->setCurrentItem(list->findItems(QStringLiteral("Alpha"), Qt::MatchExactly).at(0));
    QTest::keyClick(list, Qt::Key_Return);
    // If Enter did not close the window, this ends the modal loop; the name is then still Beta,
    // and the check below fails instead of the test hanging.
    if (dialog.isVisible()) dialog.reject();
  });
  control<QPushButton>(main(), "Btn_Open")->click();
  EXPECT_EQ(ws().project_name, "Alpha");
}

// Browse... opens a project folder from anywhere: one without ParGen.xml is refused and the
// window stays; a project folder becomes the active configuration by its own name, with its
// documents there, and stands first in the Open list and at the next start by its path.
TEST_F(ProjectWindowsTest, BrowseOpensAProjectFolderOutsideProjects) {
  fs::create_directories(dir.path() / "PROJECTS" / "Alpha");
  const fs::path empty = dir.path() / "Elsewhere" / "Empty";
  const fs::path site = dir.path() / "Elsewhere" / "Site A";
  fs::create_directories(empty);
  fs::create_directories(site);
  mosaicor::test::write_file((site / "ParGen.xml").string(), "<Par_Gen></Par_Gen>");
  std::string answer;
  std::string asked_from;
  // Stands in for the folder dialog. It captures both strings by reference, so setting answer
  // before each Browse decides the folder chosen, and asked_from records where the choice would
  // begin.
  app->open_conf().set_folder_chooser([&](QWidget*, const std::string& start) {
    asked_from = start;
    return answer;
  });

  answer = empty.string();
  on_next_modal([](QDialog& dialog) {
    dialog.findChild<QPushButton*>(QStringLiteral("Btn_Browse"))->click();
    // The refusal leaves the window open, so it takes Cancel to end this round.
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
  });
  control<QPushButton>(main(), "Btn_Open")->click();
  EXPECT_EQ(asked_from, ws().projects_folder);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, QString::fromStdString(empty.string()) +
                                     " holds no ParGen.xml: it is no project folder. Choose the folder of a configuration.");
  EXPECT_FALSE(ws().has_project());

  answer = site.string();
  // No OK is needed here: a valid folder closes the window by itself, and without that the click
  // on Btn_Open would not return.
  on_next_modal([](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("Btn_Browse"))->click(); });
  control<QPushButton>(main(), "Btn_Open")->click();
  EXPECT_EQ(ws().project_name, "Site A");
  EXPECT_EQ(ws().project_folder, site.string());
  EXPECT_EQ(ws().paths.par_gen, (site / "ParGen.xml").string());
  EXPECT_EQ(caption(main(), "L_Name_Conf_L2"), "Site A");
  ASSERT_FALSE(ws().recent_projects.empty());
  EXPECT_EQ(ws().recent_projects.front(), site.string());

  TFOpenConf& window = app->open_conf();
  window.show();
  ASSERT_EQ(window.SL.size(), 2u);
  // A project outside PROJECTS is listed by its full path, one inside by its folder name alone.
  EXPECT_EQ(window.SL[0], site.string());
  EXPECT_EQ(window.SL[1], "Alpha");
  window.hide();
  // Below another one in the list, the active folder is still the one selected.
  ws().recent_projects = {"Alpha", site.string()};
  window.show();
  EXPECT_EQ(window.SL[1], site.string());
  EXPECT_EQ(window.Name_Conf, site.string());
  window.hide();
  // Puts the outside project first again, as the most recent one, for the start tried next.
  ws().recent_projects = {site.string(), "Alpha"};

  // The next start reopens it from its path (the settings keep its name).
  Workspace next = ws();
  // The copy loses its folder and paths but keeps the name and the recent list, so
  // reopen_last_project has to find the folder through the path at the head of that list.
  next.project_folder.clear();
  next.paths = {};
  reopen_last_project(next);
  EXPECT_EQ(next.project_folder, site.string());
  EXPECT_EQ(next.paths.par_gen, (site / "ParGen.xml").string());
  // A folder that no longer holds a project leaves the list.
  fs::remove(site / "ParGen.xml");
  window.show();
  // Alpha remains although it never had a ParGen.xml: a folder inside PROJECTS is listed without
  // one, a folder outside is not.
  EXPECT_EQ(window.SL, std::vector<std::string>{"Alpha"});
  window.hide();
}

TEST_F(ProjectWindowsTest, OpenWithAnEmptyListLeavesNoConfigurationActive) {
  // There is no item to choose, so OK must close the window without activating anything.
  on_next_modal([](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click(); });
  control<QPushButton>(main(), "Btn_Open")->click();
  EXPECT_FALSE(ws().has_project());
  EXPECT_EQ(caption(main(), "L_Name_Conf"), "None Configuration Opened ");
}

}  // namespace
}  // namespace mosaicor::gui::test
