/*
 * Runs the MIB save against a temporary project and checks both the file on disk and the message
 * boxes the user sees. Most tests hand Save_MIB a ready-made chooser in place of the file dialog;
 * the last one drives the real dialog. Replies go into boxes.answers before the call that asks,
 * and boxes.shown keeps growing until a test clears it, so box counts and indexes depend on that
 * clearing.
 */
#include <QDir>
#include <QFileDialog>
#include <gtest/gtest.h>

#include "core/app/workspace.h"
#include "core/common/paths.h"
#include "gui/mib/save_mib.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui {
namespace {

class SaveMibTest : public test::WorkspaceFixture {
 protected:
  // The path is captured by value, so the chooser stays valid after the argument is gone.
  MibFileChooser chosen(const std::filesystem::path& p) {
    return [p](QWidget*, const std::string&) { return path_text(p); };  // UTF-8, as the dialog gives it
  }
};

TEST_F(SaveMibTest, WritesTheModuleAndAsksBeforeOverwriting) {
  const auto out = dir.path() / "gw.mib";
  Save_MIB(nullptr, ws, chosen(out));
  ASSERT_TRUE(std::filesystem::exists(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "information");
  EXPECT_EQ(boxes.shown[0].text, "The SNMP MIB was written to " + QString::fromStdString(path_text(out)) + ".");
  boxes.shown.clear();
  // A search from the end limited to position 0 can only match at the start, so this pins the
  // first line, CRLF included.
  EXPECT_EQ(::mosaicor::test::read_file(out).rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0), 0u);

  ::mosaicor::test::write_file(out, "old");
  // The reply No must leave the question as the only box: a second one would mean the save went
  // on.
  boxes.answers = {false};
  Save_MIB(nullptr, ws, chosen(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("File already exists. Do you want to overwrite?"));
  EXPECT_EQ(::mosaicor::test::read_file(out), "old");

  boxes.answers = {true};
  Save_MIB(nullptr, ws, chosen(out));
  EXPECT_NE(::mosaicor::test::read_file(out), "old");
}

// A folder and a file named with letters beyond ASCII (as under C:\Users\Jürgen on Windows):
// the module is written, and an existing one is not replaced without the question.
TEST_F(SaveMibTest, NamesBeyondAsciiAreWrittenAndAskedAbout) {
  const auto folder = dir.path() / file_path("J\xC3\xBCrgen");
  std::filesystem::create_directories(folder);
  // The literal is split because a hex escape swallows every hex digit after it: the d would join
  // \xBC. The r in the folder name is no hex digit, so it needs no split.
  const auto out = folder / file_path("S\xC3\xBC" "d.mib");
  Save_MIB(nullptr, ws, chosen(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "information") << boxes.shown[0].text.toStdString();
  ASSERT_TRUE(std::filesystem::exists(out));
  boxes.shown.clear();

  ::mosaicor::test::write_file(out, "old");
  boxes.answers = {false};
  Save_MIB(nullptr, ws, chosen(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("File already exists. Do you want to overwrite?"));
  EXPECT_EQ(::mosaicor::test::read_file(out), "old");
}

TEST_F(SaveMibTest, CancelWritesNothingAndAnUnreadableDocumentIsShown) {
  // An empty path stands for a cancelled dialog, which is also what choose_mib_file returns below
  // when its dialog is rejected.
  Save_MIB(nullptr, ws, [](QWidget*, const std::string&) { return std::string(); });
  EXPECT_TRUE(boxes.shown.empty());

  ::mosaicor::test::write_file(ws.paths.snmp_trap, "<SNMP_Trap><broken");
  const auto out = dir.path() / "gw.mib";
  Save_MIB(nullptr, ws, chosen(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The save window proposes the project's name in the project folder.
TEST_F(SaveMibTest, TheFileNameIsProposedFromTheProject) {
  QString proposed;
  // Registered before the call because choose_mib_file does not return until the dialog is closed,
  // which this handler does.
  test::on_next_modal([&](QDialog& dialog) {
    const QStringList files = static_cast<QFileDialog&>(dialog).selectedFiles();
    proposed = files.isEmpty() ? QString() : files.front();
    dialog.reject();
  });
  EXPECT_EQ(choose_mib_file(nullptr, ws.project_folder), "");
  EXPECT_EQ(QDir::toNativeSeparators(proposed),
            QString::fromStdString(path_text(file_path(ws.project_folder) / file_path("Plant A.mib"))));
}

}  // namespace
}  // namespace mosaicor::gui
