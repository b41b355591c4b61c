// mosaicor-cli report: the files it writes, and the page as a user sees it in a browser and
// on paper (headless Chromium prints it; poppler reads the PDF back).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "build_settings.h"
#include "core/compiler/json_check.h"
#include "core/report/plant_project.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::quoted;

bool tool_present(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output with its standard error appended.
CliRun shell(const std::string& command) { return test::run_shell(command + " 2>&1"); }

std::string value_oid(int number) {
  return std::string("1.3.6.1.4.1.") + build::kMibEnterprise + ".1.1.1.4.9." + std::to_string(number);
}

class ReportCli : public ::testing::Test {
 protected:
  fs::path project() const { return dir.path() / "Plant Room B2"; }
  fs::path html() const { return dir.path() / "report.html"; }
  fs::path json() const { return dir.path() / "report.json"; }
  CliRun report(const std::string& options) {
    return test::run_cli("report " + quoted(project()) + " " + options + " 2>&1");
  }
  test::TempDir dir;
};

TEST_F(ReportCli, WritesAWellFormedPageAndJsonWithoutThePassPhrases) {
  test::write_plant_project(project());
  const CliRun r = report("--html " + quoted(html()) + " --json " + quoted(json()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const std::string page = test::read_file(html());
  const std::string data = test::read_file(json());
  EXPECT_NE(page.find("<h1>Plant Room B2</h1>"), std::string::npos);
  EXPECT_TRUE(test::Json_Check::well_formed(data)) << data;
  for (const std::string& text : {page, data}) {
    EXPECT_EQ(text.find(test::kPlantAuthPass), std::string::npos);
    EXPECT_EQ(text.find(test::kPlantPrivPass), std::string::npos);
  }
  // The page is polyglot markup: as strict as XML, so every name typed by the user must
  // have been escaped for the parser to take it.
  if (!tool_present("xmllint")) GTEST_SKIP() << "xmllint (package libxml2-utils) is not installed";
  const CliRun check = shell("xmllint --noout --nonet " + quoted(html()));
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "");
}

TEST_F(ReportCli, RefusesWithoutAnOutputAndWritesNothingForAnUnreadableDocument) {
  test::write_plant_project(project());
  CliRun r = report("");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("--html"), std::string::npos) << r.out;

  test::write_file(project() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
  r = report("--html " + quoted(html()));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("SNMP_Trap.xml: "), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(html()));

  r = test::run_cli("report " + quoted(dir.path() / "none") + " --html " + quoted(html()) + " 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Not a project folder"), std::string::npos) << r.out;
}

TEST_F(ReportCli, TheLanguageFileGivesThePageItsTexts) {
  test::write_plant_project(project());
  const fs::path lng = dir.path() / "Deutsch.lng";
  test::write_file(lng, "STR2868 = Punkteliste\r\n");
  const CliRun r = report("--html " + quoted(html()) + " --language " + quoted(lng));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(test::read_file(html()).find("<h2>Punkteliste</h2>"), std::string::npos);
}

// --- In the browser and on paper -------------------------------------------------------

class ReportInChromium : public ReportCli {
 protected:
  void SetUp() override {
    for (const char* tool : {"chromium", "pdftotext", "pdfinfo"})
      if (!tool_present(tool)) GTEST_SKIP() << tool << " (packages chromium, poppler-utils) is not installed";
  }
  // Headless Chromium on the page with a fresh profile, no network services, bounded time.
  CliRun chromium(const std::string& options) {
    const fs::path profile = dir.path() / ("profile" + std::to_string(++runs_));
    return shell("timeout -k 5 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                 "--disable-background-networking --disable-component-update --disable-sync "
                 "--user-data-dir=" + quoted(profile) + " " + options + " " +
                 "\"file://" + fs::absolute(html()).string() + "\"");
  }
  // The text of one page of the PDF (all pages for 0) in drawing order, every run of
  // blanks and line ends as one blank: a cell's text reads as one line however it wraps.
  std::string pdf_text(const fs::path& pdf, int page = 0) {
    const std::string pages = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    const std::string raw = shell("pdftotext -raw" + pages + " " + quoted(pdf) + " -").out;
    return std::regex_replace(raw, std::regex(R"(\s+)"), " ");
  }
  int runs_ = 0;
};

TEST_F(ReportInChromium, LoadsWithEverySectionAndPrintsOnA4) {
  test::write_plant_project(project());
  ASSERT_EQ(report("--html " + quoted(html())).status, 0);

  // Chromium parses the page: every section is in its document.
  const CliRun dom = chromium("--dump-dom");
  ASSERT_EQ(dom.status, 0) << dom.out;
  for (const char* id : {"id=\"settings\"", "id=\"points\"", "id=\"byte-map\"", "id=\"validation\"", "<svg"})
    EXPECT_NE(dom.out.find(id), std::string::npos) << id;

  const fs::path pdf = dir.path() / "report.pdf";
  const CliRun printed = chromium("--no-pdf-header-footer --print-to-pdf=" + quoted(pdf));
  ASSERT_EQ(printed.status, 0) << printed.out;
  ASSERT_TRUE(fs::exists(pdf)) << printed.out;
  EXPECT_NE(shell("pdfinfo " + quoted(pdf)).out.find("(A4)"), std::string::npos);
  const std::string text = pdf_text(pdf);
  for (const std::string& part : {std::string("As-built report"), std::string("Plant Room B2"), value_oid(2),
                                  std::string("Analog Input 2"), std::string("Boiler return temperature"),
                                  std::string("Communication settings"), std::string("Byte map"),
                                  std::string("every rule passes")})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find(test::kPlantAuthPass), std::string::npos);
  EXPECT_EQ(text.find(test::kPlantPrivPass), std::string::npos);

  const char* shots = std::getenv("MOSAICOR_SCREENSHOT_DIR");
  const fs::path png = shots ? fs::path(shots) / "as-built-report.png" : dir.path() / "report.png";
  const CliRun shot = chromium("--hide-scrollbars --window-size=1280,1900 --screenshot=" + quoted(png));
  EXPECT_EQ(shot.status, 0) << shot.out;
  EXPECT_TRUE(fs::exists(png)) << shot.out;
}

// A long point list over several pages: every page repeats the table's header, and no row
// is cut (the lines of each row's cells stay on one page).
TEST_F(ReportInChromium, PrintedPointListRepeatsItsHeaderAndCutsNoRow) {
  constexpr int kZones = 150;
  test::write_plant_project(project(), kZones);
  ASSERT_EQ(report("--html " + quoted(html())).status, 0);
  const fs::path pdf = dir.path() / "long.pdf";
  const CliRun printed = chromium("--no-pdf-header-footer --print-to-pdf=" + quoted(pdf));
  ASSERT_EQ(printed.status, 0) << printed.out;

  const std::string info = shell("pdfinfo " + quoted(pdf)).out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
  const int pages = std::stoi(m[1]);
  ASSERT_GE(pages, 4);

  // The page of each zone's MIB name (the first line of its cell) and of its OID (the
  // second line); object numbers 1 to 4 are the plant's own points, the zones follow.
  std::vector<int> name_page(kZones, 0), oid_page(kZones, 0);
  const std::regex name(R"(\bzone(\d+)\b)");
  const std::string values = value_oid(0).substr(0, value_oid(0).size() - 2);  // the zones' parent node
  const std::regex oid(std::regex_replace(values, std::regex(R"(\.)"), R"(\.)") + R"(\.(\d+)\b)");
  int pages_with_rows = 0;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = pdf_text(pdf, page);
    bool rows = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
      name_page.at(std::stoi((*it)[1])) = page;
      rows = true;
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), oid); it != std::sregex_iterator(); ++it)
      if (const int n = std::stoi((*it)[1]); n >= 5) oid_page.at(n - 5) = page;
    if (!rows) continue;
    ++pages_with_rows;
    EXPECT_NE(text.find("Meets at"), std::string::npos) << "page " << page << "\n" << text;
    EXPECT_NE(text.find("MIB name / OID"), std::string::npos) << "page " << page;
  }
  EXPECT_GE(pages_with_rows, 3);
  for (int i = 0; i < kZones; ++i) {
    EXPECT_NE(name_page[i], 0) << "zone" << i;
    EXPECT_EQ(name_page[i], oid_page[i]) << "zone" << i << " is cut between two pages";
  }
}

}  // namespace
}  // namespace mosaicor
