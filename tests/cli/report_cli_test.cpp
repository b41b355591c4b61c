// mosaicor-cli report: the files it writes, and the page as a user sees it in a browser and
// on paper (headless Chromium prints it; poppler reads the PDF back).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "core/build_settings.h"
#include "core/checkout/checkout_sheet.h"
#include "tests/core/compiler/json_check.h"
#include "tests/core/report/plant_project.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::Arg;
using test::Args;
using test::Program_Run;


// Runs a tool found on PATH, within `limit`.
Program_Run tool(const std::string& name, const Args& args,
                 std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  return test::run_program(test::program_on_path(name), args, limit);
}

// An option followed by a path, appended piece by piece: a text inserted before a string
// makes GCC 12 warn falsely at -O2 (-Wrestrict).
std::string with_path(std::string option, const fs::path& p) {
  option += Arg(p).text;
  return option;
}

std::string value_oid(int number) {
  return std::string("1.3.6.1.4.1.") + build::kMibEnterprise + ".1.1.1.4.9." + std::to_string(number);
}

class ReportCli : public ::testing::Test {
 protected:
  fs::path project() const { return dir.path() / "Plant Room B2"; }
  fs::path html() const { return dir.path() / "report.html"; }
  fs::path json() const { return dir.path() / "report.json"; }
  Program_Run report(Args options) {
    options.insert(options.begin(), {"report", project()});
    return test::run_cli(options);
  }
  test::TempDir dir;
};

TEST_F(ReportCli, WritesAWellFormedPageAndJsonWithoutThePassPhrases) {
  test::write_plant_project(project());
  const Program_Run r = report({"--html", html(), "--json", json()});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out_and_err(), "");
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
  if (const std::string why = test::unusable_tool("xmllint", "package libxml2-utils"); !why.empty()) GTEST_SKIP() << why;
  const Program_Run check = tool("xmllint", {"--noout", "--nonet", html()});
  EXPECT_EQ(check.exit_code, 0) << check.out_and_err();
  EXPECT_EQ(check.out_and_err(), "");
}

TEST_F(ReportCli, RefusesWithoutAnOutputAndWritesNothingForAnUnreadableDocument) {
  test::write_plant_project(project());
  Program_Run r = report({});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("--html"), std::string::npos) << r.out_and_err();

  test::write_file(project() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
  r = report({"--html", html()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("SNMP_Trap.xml: "), std::string::npos) << r.out_and_err();
  EXPECT_FALSE(fs::exists(html()));

  r = test::run_cli({"report", dir.path() / "none", "--html", html()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("Not a project folder"), std::string::npos) << r.out_and_err();
}

// "-" is standard output, and so is /dev/stdout (a pipe here): no file named "-", no
// "/dev/stdout.tmp"; the date says its offset from UTC.
TEST_F(ReportCli, JsonGoesToStandardOutput) {
  test::write_plant_project(project());
  std::vector<std::string> outputs{"-"};
  if (!test::kOnWindows) outputs.push_back("/dev/stdout");
  for (const std::string& out : outputs) {
    SCOPED_TRACE(out);
    const Program_Run r = report({"--json", out});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(test::Json_Check::well_formed(r.out)) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"("date": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d")")))
        << r.out;
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
  const Program_Run both = report({"--json", "-", "--html", "-"});
  EXPECT_EQ(both.exit_code, 1);
  EXPECT_NE(both.err.find("standard output"), std::string::npos) << both.err;
  EXPECT_EQ(both.out, "");
}

TEST_F(ReportCli, TheLanguageFileGivesThePageItsTexts) {
  test::write_plant_project(project());
  const fs::path lng = dir.path() / "Deutsch.lng";
  test::write_file(lng, "STR2868 = Punkteliste\r\n");
  const Program_Run r = report({"--html", html(), "--language", lng});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_NE(test::read_file(html()).find("<h2>Punkteliste</h2>"), std::string::npos);
}

// --- In the browser and on paper -------------------------------------------------------

class ReportInChromium : public ReportCli {
 protected:
  void SetUp() override {
    for (const char* name : {"chromium", "pdftotext", "pdfinfo", "pdftoppm"})
      if (const std::string why = test::unusable_tool(name, "packages chromium, poppler-utils"); !why.empty())
        GTEST_SKIP() << why;
  }
  // Headless Chromium on the page with a fresh profile, no network services, bounded time.
  Program_Run chromium(std::vector<std::string> options) {
    const fs::path profile = dir.path() / ("profile" + std::to_string(++runs_));
    Args args{"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                          "--disable-background-networking", "--disable-component-update", "--disable-sync",
                          with_path("--user-data-dir=", profile)};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(with_path("file://", fs::absolute(html())));
    return tool("chromium", args, std::chrono::seconds(120));
  }
  // The text of one page of the PDF (all pages for 0) in drawing order, every run of
  // blanks and line ends as one blank: a cell's text reads as one line however it wraps.
  std::string pdf_text(const fs::path& pdf, int page = 0) {
    Args args{"-raw"};
    if (page) args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    args.insert(args.end(), {pdf, "-"});
    const std::string raw = tool("pdftotext", args).out_and_err();
    return std::regex_replace(raw, std::regex(R"(\s+)"), " ");
  }
  int runs_ = 0;
};

TEST_F(ReportInChromium, LoadsWithEverySectionAndPrintsOnA4) {
  test::write_plant_project(project());
  ASSERT_EQ(report({"--html", html()}).exit_code, 0);

  // Chromium parses the page: every section is in its document.
  const Program_Run dom = chromium({"--dump-dom"});
  ASSERT_EQ(dom.exit_code, 0) << dom.out_and_err();
  for (const char* id : {"id=\"settings\"", "id=\"points\"", "id=\"byte-map\"", "id=\"validation\"", "<svg"})
    EXPECT_NE(dom.out_and_err().find(id), std::string::npos) << id;

  const fs::path pdf = dir.path() / "report.pdf";
  const Program_Run printed = chromium({"--no-pdf-header-footer", with_path("--print-to-pdf=", pdf)});
  ASSERT_EQ(printed.exit_code, 0) << printed.out_and_err();
  ASSERT_TRUE(fs::exists(pdf)) << printed.out_and_err();
  EXPECT_NE(tool("pdfinfo", {pdf}).out_and_err().find("(A4)"), std::string::npos);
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
  const Program_Run shot = chromium({"--hide-scrollbars", "--window-size=1280,1900", with_path("--screenshot=", png)});
  EXPECT_EQ(shot.exit_code, 0) << shot.out_and_err();
  EXPECT_TRUE(fs::exists(png)) << shot.out_and_err();
}

// A long point list over several pages: every page repeats the table's header, and no row
// is cut (the lines of each row's cells stay on one page).
TEST_F(ReportInChromium, PrintedPointListRepeatsItsHeaderAndCutsNoRow) {
  constexpr int kZones = 150;
  test::write_plant_project(project(), kZones);
  ASSERT_EQ(report({"--html", html()}).exit_code, 0);
  const fs::path pdf = dir.path() / "long.pdf";
  const Program_Run printed = chromium({"--no-pdf-header-footer", with_path("--print-to-pdf=", pdf)});
  ASSERT_EQ(printed.exit_code, 0) << printed.out_and_err();

  const std::string info = tool("pdfinfo", {pdf}).out_and_err();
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

// The words of a PDF page with their boxes, in points: (text, left, right, height).
struct PdfWord {
  std::string text;
  double left, right, height;
};

// A point list of long mnemonics and MIB names prints within the page's width at the
// report's own size: the long texts wrap inside their cells, addresses and OIDs stay whole,
// and Chromium needs not shrink the page to fit a table wider than the paper.
TEST_F(ReportInChromium, PointListOfLongTextsFitsThePageWidth) {
  const auto words_of = [&](const fs::path& pdf) {
    const std::string xml = tool("pdftotext", {"-bbox", "-f", "1", "-l", "3", pdf, "-"}).out_and_err();
    std::vector<PdfWord> words;
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it)
      words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[3]), std::stod((*it)[4]) - std::stod((*it)[2])});
    return words;
  };
  const auto print = [&](const char* name) {
    const fs::path pdf = dir.path() / name;
    const Program_Run printed = chromium({"--no-pdf-header-footer", with_path("--print-to-pdf=", pdf)});
    EXPECT_EQ(printed.exit_code, 0) << printed.out_and_err();
    return words_of(pdf);
  };
  // The report's title word at its size on a page that surely fits: what an unshrunk print gives.
  test::write_file(html(), "<!DOCTYPE html><html><head><style>@page { size: A4 landscape; margin: 10mm 8mm; }</style>"
                           "</head><body><p style=\"font: bold 18pt 'DejaVu Sans', Arial, sans-serif\">Plant</p></body></html>");
  const std::vector<PdfWord> reference = print("reference.pdf");

  // One long word and a long sentence in each free-text column.
  test::write_plant_project(project());
  const std::string long_word = "NorthWingPlantRoomB2LowerLevelPrimaryHeatingCircuitFlowSensorT1";
  const std::string long_text = "Boiler return temperature of the north wing plant room, lower level, primary circuit " + long_word;
  for (const char* file : {"BACnet_Master_Access.xml", "SNMP_Trap.xml"}) {
    std::string xml = test::read_file(project() / file);
    xml = std::regex_replace(xml, std::regex("Boiler return temperature"), long_text);
    xml = std::regex_replace(xml, std::regex("\"boilerReturn\""), "\"boilerReturn" + long_word + "\"");
    test::write_file(project() / file, xml);
  }
  ASSERT_EQ(report({"--html", html()}).exit_code, 0);
  const std::vector<PdfWord> wide = print("long.pdf");

  const auto height_of = [](const std::vector<PdfWord>& words, const std::string& text) {
    for (const PdfWord& w : words)
      if (w.text == text) return w.height;
    return 0.0;
  };
  // Not shrunk: the report's title prints at its own size.
  ASSERT_GT(height_of(reference, "Plant"), 0);
  EXPECT_NEAR(height_of(wide, "Plant"), height_of(reference, "Plant"), 0.05);
  const double page_width = 297 / 25.4 * 72, right_margin = 8 / 25.4 * 72;
  bool oid_whole = false;
  for (const PdfWord& w : wide) {
    EXPECT_LE(w.right, page_width - right_margin + 1) << w.text;
    if (w.text == value_oid(2)) oid_whole = true;
  }
  EXPECT_TRUE(oid_whole) << "the OID of the long row is broken";
}

// The last checkout of the project, as the checkout leaves it in the project folder.
void write_checkout_results(const fs::path& project) {
  using checkout::Verdict;
  auto point = [](const char* key, const char* object, const char* bacnet, const char* device, Verdict v,
                  const char* expected, const char* got, double seconds, const char* note = "") {
    checkout::Point_Result p;
    p.key = key;
    p.object = object;
    p.bacnet = bacnet;
    p.device = device;
    p.verdict = v;
    p.expected = expected;
    p.got = got;
    p.seconds = seconds;
    p.note = note;
    return p;
  };
  checkout::Checkout_Sheet sheet{"2027-01-03T08:15:42+01:00", "192.168.10.5:161", {}, {}};
  sheet.points = {
      point("SNMP Read 1", "boilerFlow", "Read 1", "192.168.10.21:47808", Verdict::Pass, "645", "645", 0.04),
      point("SNMP Read 3", "boilerReturn", "Read 2", "192.168.10.21:47808", Verdict::Pass, "412", "412", 0.05),
      point("SNMP Read 4", "pumpsRunning", "Read 3, 4", "192.168.10.22:47808", Verdict::Mismatch, "1", "3", 0.06,
            "the device's value moved between the readings"),
      point("SNMP Read 5", "heatMeter", "", "", Verdict::Not_Comparable, "", "", 0, "no BACnet row fills its bytes"),
      point("SNMP Write 1", "boilerSetpoint", "Write 1", "192.168.10.23:47808", Verdict::Pass, "55.5", "55.5", 0.31,
            "put back: priority 8 relinquished"),
  };
  sheet.points.back().write_test = true;
  std::ofstream(project / checkout::kCheckoutResultsFile) << checkout::results_file_text(sheet);
}

// The report of a project with a checkout prints that checkout on a page of its own, with
// sign-off lines for the engineer and the customer.
TEST_F(ReportInChromium, TheLastCheckoutPrintsOnItsOwnPageWithSignOffLines) {
  test::write_plant_project(project());
  write_checkout_results(project());
  ASSERT_EQ(report({"--html", html(), "--json", json()}).exit_code, 0);
  EXPECT_NE(test::read_file(json()).find("\"gateway\": \"192.168.10.5:161\""), std::string::npos);

  const fs::path pdf = dir.path() / "report.pdf";
  const Program_Run printed = chromium({"--no-pdf-header-footer", with_path("--print-to-pdf=", pdf)});
  ASSERT_EQ(printed.exit_code, 0) << printed.out_and_err();
  const std::string info = tool("pdfinfo", {pdf}).out_and_err();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
  const int last = std::stoi(m[1]);
  const std::string page = pdf_text(pdf, last);
  for (const char* part : {"Checkout", "Plant Room B2", "2027-01-03T08:15:42+01:00", "192.168.10.5:161", "3 / 5 points passed",
                           "boilerSetpoint", "mismatch", "not comparable", "Sign-off", "Engineer", "Customer",
                           "Signature"})
    EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
  EXPECT_EQ(pdf_text(pdf, last - 1).find("Sign-off"), std::string::npos);

  // The printed checkout page as the customer gets it.
  const char* shots = std::getenv("MOSAICOR_SCREENSHOT_DIR");
  const fs::path png = shots ? fs::path(shots) / "as-built-report-checkout" : dir.path() / "checkout-page";
  const Program_Run shot =
      tool("pdftoppm", {"-png", "-r", "96", "-singlefile", "-f", std::to_string(last), "-l", std::to_string(last), pdf, png});
  EXPECT_EQ(shot.exit_code, 0) << shot.out_and_err();
  EXPECT_TRUE(fs::exists(png.string() + ".png")) << shot.out_and_err();
}

}  // namespace
}  // namespace mosaicor
