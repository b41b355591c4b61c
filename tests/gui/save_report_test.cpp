// The "Report" button of the main window: the file dialog, the overwrite question, the page
// and the offer to open it in the browser.
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>
#include <filesystem>

#include "tests/core/report/plant_project.h"
#include "gui/common/qt_text.h"
#include "gui/main/main_window.h"
#include "gui/report/save_report.h"
#include "tests/gui/gui_fixture.h"
#include "core/checkout/checkout_sheet.h"
#include "core/common/paths.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui::test {
namespace {

namespace fs = std::filesystem;

// Save_Report over a workspace with "Plant A" active and a recording browser.
class SaveReportTest : public WorkspaceFixture {
 protected:
  // "Plant A" active again, its documents saved.
  Workspace& start_with_plant() {
    mosaicor::test::write_plant_project(dir.path() / "PROJECTS" / "Plant A");
    activate_project(ws, "Plant A");
    return ws;
  }
  static ReportFileChooser chosen(const fs::path& p) {
    return [p](QWidget*, const Workspace&) { return path_text(p); };  // UTF-8, as the dialog gives it
  }
  UrlOpener record_open() {
    return [this](const std::string& url) {
      opened_urls.push_back(url);
      return browser_opens;
    };
  }
  std::vector<std::string> opened_urls;
  bool browser_opens = true;  // what the fake browser answers
};

TEST_F(SaveReportTest, WritesThePageAsksBeforeOverwritingAndOffersTheBrowser) {
  const Workspace& ws = start_with_plant();
  const fs::path out = dir.path() / "plant.html";
  // The file does not exist yet, so the one question asked is the offer to open the page, and this
  // answer goes to it.
  boxes.answers = {true};  // open it
  Save_Report(nullptr, ws, record_open(), chosen(out));
  ASSERT_TRUE(fs::exists(out));
  EXPECT_NE(mosaicor::test::read_file(out).find("<h1>Plant A</h1>"), std::string::npos);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, qtr(texts::own::kReportOpenQuestion));
  // The opener receives a file URL built from the path, not the plain path.
  EXPECT_EQ(opened_urls, std::vector<std::string>{to_std(QUrl::fromLocalFile(qstr(out.string())).toString())});

  // An existing file: No keeps it, and nothing is offered.
  mosaicor::test::write_file(out, "old");
  boxes.shown.clear();
  // This time the first question is about overwriting, so the same queue now answers a different
  // box.
  boxes.answers = {false};
  Save_Report(nullptr, ws, record_open(), chosen(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, qtr(2405));
  EXPECT_EQ(mosaicor::test::read_file(out), "old");
  // Still the one URL from the first save.
  EXPECT_EQ(opened_urls.size(), 1u);
}

// The page of the window holds the project's last checkout, as the command's does.
TEST_F(SaveReportTest, ThePageHoldsTheLastCheckoutOfTheProject) {
  const Workspace& ws = start_with_plant();
  const fs::path out = dir.path() / "plant.html";
  boxes.answers = {false, true, false};  // do not open it; overwrite it; do not open it
  Save_Report(nullptr, ws, record_open(), chosen(out));
  EXPECT_NE(mosaicor::test::read_file(out).find("No checkout has been run on this project."), std::string::npos);

  checkout::Point_Result point;
  point.key = "SNMP Read 1";
  point.verdict = checkout::Verdict::Mismatch;
  point.expected = "645";
  point.got = "64";
  mosaicor::test::write_file(dir.path() / "PROJECTS" / "Plant A" / checkout::kCheckoutResultsFile,
                             checkout::results_file_text({"2027-01-03T08:00:00+00:00", "192.168.10.5:161", {point}, {}}));
  Save_Report(nullptr, ws, record_open(), chosen(out));
  const std::string page = mosaicor::test::read_file(out);
  for (const char* part : {"<section id=\"checkout\">", "192.168.10.5:161", "<td>mismatch</td><td>645</td><td>64</td>",
                           "<th>Customer</th>"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
}

// A folder and a file named with letters beyond ASCII (as under C:\Users\Jürgen on Windows):
// the overwrite question, the page and the address the browser gets; a browser that does
// not start is shown with the file's path.
TEST_F(SaveReportTest, NamesBeyondAsciiAreWrittenAskedAboutAndOpened) {
  const Workspace& ws = start_with_plant();
  const fs::path folder = dir.path() / file_path("J\xC3\xBCrgen");
  fs::create_directories(folder);
  const fs::path out = folder / file_path("S\xC3\xBC" "d.html");
  boxes.answers = {true};
  Save_Report(nullptr, ws, record_open(), chosen(out));
  ASSERT_TRUE(fs::exists(out));
  const std::string url = to_std(QUrl::fromLocalFile(qstr(path_text(out))).toString());
  EXPECT_EQ(opened_urls, std::vector<std::string>{url});
  EXPECT_TRUE(url.ends_with("/J\xC3\xBCrgen/S\xC3\xBC" "d.html")) << url;

  boxes.shown.clear();
  boxes.answers = {true, true};  // overwrite, open
  browser_opens = false;
  Save_Report(nullptr, ws, record_open(), chosen(out));
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].text, qtr(2405));
  EXPECT_EQ(boxes.shown[2].kind, "error");
  EXPECT_EQ(boxes.shown[2].text, qtr(texts::own::kOpenFailed).arg(QDir::toNativeSeparators(qstr(path_text(out)))));
  EXPECT_TRUE(boxes.shown[2].text.contains(QStringLiteral("J\u00FCrgen"))) << to_std(boxes.shown[2].text);
}

TEST_F(SaveReportTest, CancelWritesNothingAndAnUnreadableDocumentIsShown) {
  const Workspace& ws = start_with_plant();
  Save_Report(nullptr, ws, record_open(), [](QWidget*, const Workspace&) { return std::string(); });
  EXPECT_TRUE(boxes.shown.empty());

  // Damaged after activation, so the error has to come from reading the document while the report
  // is made.
  mosaicor::test::write_file(fs::path(ws.project_folder) / "ParGen.xml", "<Par_Gen><broken");
  const fs::path out = dir.path() / "plant.html";
  Save_Report(nullptr, ws, record_open(), chosen(out));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  // The message starts with the name of the document that could not be read, which tells the user
  // which one to repair.
  EXPECT_TRUE(boxes.shown[0].text.startsWith("ParGen.xml: ")) << to_std(boxes.shown[0].text);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(opened_urls.empty());
}

// The main window's Report button, over the program.
class SaveReportFromMainWindow : public ShellFixture {
 protected:
  // The program with "Plant A" active, its documents saved.
  void start_with_plant() {
    mosaicor::test::write_plant_project(dir.path() / "PROJECTS" / "Plant A");
    start();
    activate_project(app->main_window().workspace(), "Plant A");
  }
};

TEST_F(SaveReportFromMainWindow, MainWindowButtonNeedsAConfigurationThenAsksWhereToSave) {
  start();
  auto* button = control<QPushButton>(app->main_window(), "Btn_Report");
  EXPECT_EQ(button->text(), qtr(texts::own::kReportButton));
  button->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, qtr(18));

  start_with_plant();
  boxes.shown.clear();
  const fs::path out = dir.path() / "from-button.html";
  QString suggested;
  on_next_modal([&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr);
    suggested = files->selectedFiles().value(0);
    files->selectFile(qstr(out.string()));
    QMetaObject::invokeMethod(files, "accept");  // as the Save button does
  });
  control<QPushButton>(app->main_window(), "Btn_Report")->click();
  EXPECT_TRUE(suggested.endsWith("Plant A.html")) << to_std(suggested);
  EXPECT_TRUE(fs::exists(out));
  ASSERT_EQ(boxes.shown.size(), 1u);  // the offer to open it, answered No
  EXPECT_TRUE(opened_urls.empty());
}

}  // namespace
}  // namespace mosaicor::gui::test
