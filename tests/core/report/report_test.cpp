// The as-built report: the facts gathered from a project, the page and the JSON made of them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "core/compiler/bank_files.h"
#include "core/compiler/snmp_records.h"
#include "core/compiler/compile_driver.h"
#include "tests/core/compiler/json_check.h"
#include "tests/core/report/plant_project.h"
#include "core/mib/snmp_mib.h"
#include "core/common/html_text.h"
#include "core/report/report_facts.h"
#include "core/report/report_file.h"
#include "core/report/report_html.h"
#include "core/report/report_json.h"
#include "tests/support/test_support.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

// Every test starts with a fresh plant project in its own folder. The helpers work on the files
// there, so a test must edit a document before it calls facts() or compile().
class ReportTest : public ::testing::Test {
 protected:
  ReportTest() { test::write_plant_project(dir.path()); }
  // Reads the project anew on each call, with a fixed time text that the page can be searched for.
  // On failure it records the error and returns empty facts, so callers must check sizes before
  // they index.
  ReportFacts facts() {
    auto f = gather_report_facts(dir.str(), "2026-12-16 10:30");
    EXPECT_TRUE(f) << (f ? "" : f.error());
    return f ? std::move(*f) : ReportFacts{};
  }
  // Returns void because the ASSERT macros need it. A failed step leaves this helper only; the
  // calling test goes on.
  void compile() {
    auto state = std::make_unique<Compile_State>();
    ASSERT_TRUE(Compile_Banks(*state, dir.str()));
    ASSERT_TRUE(Write_Banks(*state, dir.str()));
  }
  test::TempDir dir;
};

// The number counts the objects of a branch from 1, not the table rows: SNMP Read row 3 is object
// 2 in the plant project, because the disabled row before it is skipped.
std::string oid(MibBranch branch, std::size_t number) { return mib_object_oid(branch, number); }

// A line joins one BACnet row and one SNMP row that share bits of the array. In the first four the
// BACnet row fills what SNMP reads; in the last two the SNMP row fills what BACnet writes to a
// device. SNMP Read row 4 appears twice, since two BACnet rows fill different bits of its byte 8.
TEST_F(ReportTest, PointListJoinsTheRowsThatMeetBothWays) {
  const ReportFacts f = facts();
  struct Expected {
    bool bacnet_fills;
    MapTable bacnet_table;
    int bacnet_row;
    MapTable snmp_table;
    int snmp_row;
    std::string shared;
    std::string mib_name;
    std::string oid;
  };
  const Expected expected[] = {
      {true, MapTable::Read, 1, MapTable::SnmpRead, 1, "bytes 0-3", "boilerFlow", oid(MibBranch::ReadValues, 1)},
      // The disabled SNMP row before it takes no object number.
      {true, MapTable::Read, 2, MapTable::SnmpRead, 3, "bytes 4-7", "boilerReturn", oid(MibBranch::ReadValues, 2)},
      {true, MapTable::Read, 3, MapTable::SnmpRead, 4, "byte 8 bit 0", "pumpsRunning", oid(MibBranch::ReadValues, 3)},
      {true, MapTable::Read, 4, MapTable::SnmpRead, 4, "byte 8 bit 1", "pumpsRunning", oid(MibBranch::ReadValues, 3)},
      {false, MapTable::Write, 1, MapTable::SnmpWrite, 1, "bytes 20-23", "boilerSetpoint",
       oid(MibBranch::WriteValues, 1)},
      {false, MapTable::Write, 2, MapTable::SnmpWrite, 2, "byte 24 bit 0", "pump1Command",
       oid(MibBranch::WriteValues, 2)},
  };
  ASSERT_EQ(f.points.lines.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    const PointLine& line = f.points.lines[k];
    const Expected& e = expected[k];
    EXPECT_EQ(line.bacnet_fills, e.bacnet_fills);
    EXPECT_EQ(line.bacnet.table, e.bacnet_table);
    EXPECT_EQ(line.bacnet.row, e.bacnet_row);
    EXPECT_EQ(line.snmp.table, e.snmp_table);
    EXPECT_EQ(line.snmp.row, e.snmp_row);
    EXPECT_EQ(describe_bits(line.shared), e.shared);
    EXPECT_EQ(line.snmp.mib_name, e.mib_name);
    EXPECT_EQ(line.snmp.oid, e.oid);
  }
  const PointLine& flow = f.points.lines[0];
  EXPECT_EQ(flow.bacnet.device, "192.168.10.21");
  EXPECT_EQ(flow.bacnet.object_type, "Analog Input");
  EXPECT_EQ(flow.bacnet.instance, "1");
  EXPECT_EQ(flow.bacnet.period_ms, 2000u);
  EXPECT_EQ(flow.snmp.conversion, "Float * 10");
  EXPECT_EQ(flow.snmp.trap_oid, oid(MibBranch::Traps, 1));
  // Compared as a whole, so a flag beyond these two would fail as well.
  EXPECT_EQ(flow.snmp.trap_flags, kSnmpTrapOnChange | kSnmpTrapOnTimer);
  const PointLine& pump = f.points.lines[5];
  EXPECT_TRUE(pump.bacnet.on_change);
  EXPECT_EQ(pump.bacnet.period_ms, 60000u);
  EXPECT_EQ(pump.bacnet.where, "byte 24 bit 0");

  // The BACnet row that feeds another BACnet row is listed apart.
  ASSERT_EQ(f.points.own_side.size(), 1u);
  // The own_side entries hold indexes into map.rows of the same facts, not row numbers of a table.
  // Here a Read row fills bytes that a Write row takes, with no SNMP row between them.
  EXPECT_EQ(row_label(f.map.rows[f.points.own_side[0].writer]), "Read row 6 \"Outdoor temperature\"");
  EXPECT_EQ(f.map.rows[f.points.own_side[0].reader].table, MapTable::Write);
}

// Searches the finished page for fragments. Most searches start at the top and prove only that a
// text is somewhere on the page; those given the position of the Validation section prove that it
// comes after that heading.
TEST_F(ReportTest, PageTellsEverySectionEscapesTheNamesAndKeepsThePassPhrasesOut) {
  const std::string html = report_html(facts());
  for (const char* part : {"<title>As-built report - ", "Configuration", "2026-12-16 10:30", "CS48153 1.203",
                           "BACnet/IP", "plantroom", "Plant room B2", "Dynamic Map (Recommended)", "Auth Priv", "SHA",
                           "AES", "Point list", "Boiler return temperature", "boilerReturn", "Byte map", "<svg",
                           "Validation", "every rule passes"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  EXPECT_NE(html.find(oid(MibBranch::ReadValues, 2)), std::string::npos);
  // The findings in the byte map's words.
  EXPECT_NE(html.find("Orphan read: SNMP Read row 5 &quot;heatMeter&quot; reads bytes 30-31, which no row fills"),
            std::string::npos);
  EXPECT_NE(html.find("Unused write: Read row 7 &quot;Spare sensor&quot; fills bytes 40-43, which no row reads"),
            std::string::npos);
  // The Validation section names the rows of one side that meet, as validate warns of them.
  const std::size_t validation = html.find("<section id=\"validation\">");
  // Must hold before the position is used as a starting point, because a search from npos finds
  // nothing and the failures below would mislead.
  ASSERT_NE(validation, std::string::npos);
  EXPECT_NE(html.find("Warnings (saved all the same)", validation), std::string::npos);
  EXPECT_NE(html.find("<li>Own side: Read row 6 &quot;Outdoor temperature&quot; fills", validation), std::string::npos)
      << html.substr(validation);
  // A mnemonic is what the user typed: it shows as text, never as markup.
  EXPECT_NE(html.find(html_escape(test::kPlantHtmlMnemonic)), std::string::npos);
  // The escaped mnemonic is looked for above; this makes sure that its raw tag is not on the page
  // too.
  EXPECT_EQ(html.find("<to>"), std::string::npos);
  // The pass phrases must not appear anywhere on the page. The reader learns only whether each one
  // is set.
  EXPECT_EQ(html.find(test::kPlantAuthPass), std::string::npos);
  EXPECT_EQ(html.find(test::kPlantPrivPass), std::string::npos);
  EXPECT_NE(html.find("<th>Authority</th><td>set</td>"), std::string::npos);
  EXPECT_NE(html.find("<th>Privacy</th><td>set</td>"), std::string::npos);
  // Self-contained: nothing fetched, nothing run.
  for (const char* outside : {"<script", "<link", "src=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST_F(ReportTest, JsonHoldsTheSameFactsWithoutThePassPhrases) {
  const std::string json = report_json(facts());
  // Checked first because the fragments below could all be found in broken JSON.
  EXPECT_TRUE(test::Json_Check::well_formed(json)) << json;
  // The fragments include spacing and the order of neighbouring keys, so a change to the layout of
  // the JSON shows here. The bank state is "missing" because this test never compiles.
  for (const std::string& part :
       {std::string("\"authentication_pass_phrase\": \"set\""), std::string("\"privacy_pass_phrase\": \"set\""),
        std::string("\"mib_name\": \"boilerReturn\", \"oid\": \"") + oid(MibBranch::ReadValues, 2) + "\"",
        std::string("\"direction\": \"snmp_to_bacnet\""), std::string("\"state\": \"missing\""),
        std::string("{\"document\": \"SNMP_Trap.xml\", \"result\": \"ok\"}"), std::string("\"byte_map\": {")})
    EXPECT_NE(json.find(part), std::string::npos) << part;
  EXPECT_EQ(json.find(test::kPlantAuthPass), std::string::npos);
  EXPECT_EQ(json.find(test::kPlantPrivPass), std::string::npos);
}

TEST_F(ReportTest, AnEmptyPassPhraseReadsNotSet) {
  std::string par_gen = test::plant_par_gen();
  // Empties the value but keeps the key. If the fixture lost this pass phrase, find would give
  // npos and replace would throw, so the test cannot pass without its edit.
  par_gen.replace(par_gen.find(test::kPlantAuthPass), std::string(test::kPlantAuthPass).size(), "");
  test::write_file(dir.path() / "ParGen.xml", par_gen);
  const std::string html = report_html(facts());
  EXPECT_NE(html.find("<th>Authority</th><td>not set</td>"), std::string::npos);
  // Privacy keeps its value, which shows that the two are judged separately.
  EXPECT_NE(html.find("<th>Privacy</th><td>set</td>"), std::string::npos);
}

// Takes one project through the three states: missing before a compile, matching after it, and
// differing once a document changes without a new compile. The facts must be gathered again after
// each change, as they are a snapshot.
TEST_F(ReportTest, BankFilesAreComparedWithAFreshCompile) {
  EXPECT_EQ(facts().banks[0].state, BankState::Missing);
  compile();
  ReportFacts f = facts();
  EXPECT_EQ(f.banks[0].state, BankState::Matches);
  EXPECT_EQ(f.banks[1].state, BankState::Matches);
  EXPECT_EQ(f.banks[0].file_crc, f.banks[0].compiled_crc);
  EXPECT_NE(report_html(f).find("matches a fresh compile"), std::string::npos);

  // A changed document: bank2 no longer tells what the device would get; bank1 still does.
  std::string bacnet = test::read_file(dir.path() / "BACnet_Master_Access.xml");
  // The 12 is the length of Instance="1" with its quotes. Only the first match is replaced, so one
  // object's instance goes from 1 to 8 and the rest of the document stays as it was.
  bacnet.replace(bacnet.find("Instance=\"1\""), 12, "Instance=\"8\"");
  test::write_file(dir.path() / "BACnet_Master_Access.xml", bacnet);
  f = facts();
  // The bank files on disk are still the old ones; only the compile made for comparison sees the
  // edit. The changed instance reaches bank2 alone.
  EXPECT_EQ(f.banks[0].state, BankState::Matches);
  EXPECT_EQ(f.banks[1].state, BankState::Differs);
  EXPECT_NE(f.banks[1].file_crc, f.banks[1].compiled_crc);
  EXPECT_NE(report_html(f).find("differs from a fresh compile: the device may run another configuration"),
            std::string::npos);
}

TEST_F(ReportTest, ValidationShowsTheExactMessageOfAFailingDocument) {
  std::string snmp = test::read_file(dir.path() / "SNMP_Trap.xml");
  // The 24 is the length of Community_Name="Private" with its quotes. The space put into the name
  // makes the document well-formed XML that a rule refuses.
  snmp.replace(snmp.find("Community_Name=\"Private\""), 24, "Community_Name=\"Pri vate\"");
  test::write_file(dir.path() / "SNMP_Trap.xml", snmp);
  const ReportFacts f = facts();
  // Guards the fixed positions used below: entry 2 is the SNMP document and entry 3 the MIB
  // module. The others must still pass, so one failing document does not spoil their results.
  ASSERT_EQ(f.validation.size(), 4u);
  EXPECT_TRUE(f.validation[0].check);
  EXPECT_TRUE(f.validation[1].check);
  EXPECT_TRUE(f.validation[3].check) << "the module can still be written";
  ASSERT_FALSE(f.validation[2].check);
  EXPECT_EQ(f.validation[2].check.error_kind(), Error_Kind::Refused);
  const std::string message = f.validation[2].check.error();
  // Compares only the start of the message, as rfind with position 0 matches nowhere else. The
  // page must then hold the whole message in escaped form.
  EXPECT_EQ(message.rfind("Error row 1!! [SNMP Write] Community Name is not correct", 0), 0u) << message;
  EXPECT_NE(report_html(f).find(html_escape(message)), std::string::npos);
}

// A Description that cannot name a MIB object: the page says the module cannot be written.
TEST_F(ReportTest, ValidationSaysWhenTheMibModuleCannotBeWritten) {
  std::string snmp = test::read_file(dir.path() / "SNMP_Trap.xml");
  // Skips the 13 characters of Description=" so that the insertion lands at the start of the
  // value.
  const std::size_t at = snmp.find("Description=\"") + 13;
  // The line break is written as a character reference because an XML parser turns a plain one
  // inside an attribute into a space.
  snmp.insert(at, "x&#10;y OBJECT-TYPE ");
  test::write_file(dir.path() / "SNMP_Trap.xml", snmp);
  const ReportFacts f = facts();
  ASSERT_EQ(f.validation.size(), 4u);
  EXPECT_STREQ(f.validation[3].file, kMibModuleEntry);
  ASSERT_FALSE(f.validation[3].check);
  EXPECT_NE(report_html(f).find("<tr><td>MIB module</td><td class=\"bad\">SNMP "), std::string::npos) << report_html(f);
}

// The elements are never closed, so the document cannot be parsed. The error must start with the
// document's name, and no output file may be left, not even an empty one.
TEST_F(ReportTest, AnUnreadableDocumentGivesItsNameAndWritesNothing) {
  test::write_file(dir.path() / "BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>");
  const fs::path out = dir.path() / "report.html";
  const Status s = write_report(dir.str(), out.string(), ReportFormat::Html);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().rfind("BACnet_Master_Access.xml: ", 0), 0u) << s.error();
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ReportTest, APageOfAnEmptyProjectSaysSo) {
  // An empty folder of its own takes the place of the fixture's plant project. Missing documents
  // are no error: the report is still made, with a sentence instead of the point table.
  test::TempDir empty;
  const auto html = report_text(empty.str(), ReportFormat::Html, "today");
  ASSERT_TRUE(html) << html.error();
  EXPECT_NE(html->find("No BACnet row meets an SNMP row in the shared array."), std::string::npos);
  EXPECT_EQ(html->find("<table class=\"points\">"), std::string::npos);
}

TEST_F(ReportTest, PageFollowsTheLoadedLanguage) {
  // The text table is shared by the whole process. It is changed before the page is built and
  // reset before the checks, so later tests get the default texts whatever happens below.
  texts::table().set(texts::own::kReportPointList, "Punkteliste");
  texts::table().set(612, "Instanz");
  const std::string html = report_html(facts());
  texts::table().Load_Default_Texts();
  EXPECT_NE(html.find("<h2>Punkteliste</h2>"), std::string::npos);
  // The heading is put together from two texts; only the second was replaced, so the first stays
  // English.
  EXPECT_NE(html.find("<th>Object Type / Instanz</th>"), std::string::npos);
  EXPECT_EQ(html.find("Point list"), std::string::npos);
}

// The last checkout: its section with each point and the sign-off lines, the same in the JSON;
// without a results file the page says no checkout has run; a damaged one costs only the section.
TEST_F(ReportTest, TheLastCheckoutIsItsOwnSectionWithSignOffLines) {
  {
    const checkout::Point_Result pass{.key = "SNMP Read 1", .object = "boilerReturn", .bacnet = "Read 1",
                                      .device = "127.0.0.5:47808", .verdict = checkout::Verdict::Pass,
                                      .expected = "21.5", .got = "21.5", .seconds = 0.25};
    // A copy of the passing point with only the differing fields changed. The object name with
    // angle brackets tests escaping inside the table.
    checkout::Point_Result bad = pass;
    bad.key = "SNMP Read 2";
    bad.verdict = checkout::Verdict::Mismatch;
    bad.object = "<flow>";
    bad.got = "215";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before facts() reads it.
    std::ofstream(dir.path() / checkout::kCheckoutResultsFile)
        << checkout::results_file_text({"2027-01-03T08:00:00+00:00", "127.0.0.9:161", {pass, bad}, {}});
  }
  const ReportFacts f = facts();
  ASSERT_TRUE(f.checkout);
  const std::string html = report_html(f);
  const auto section = html.find("<section id=\"checkout\">");
  ASSERT_NE(section, std::string::npos);
  // One of the two points passed, hence "1 / 2". The searches start at the section, so the same
  // words earlier on the page do not count.
  for (const char* part : {"<h2>Checkout</h2>", "2027-01-03T08:00:00+00:00", "127.0.0.9:161", "1 / 2 points passed",
                           "<tr class=\"pass\"><td>SNMP Read 1</td><td>boilerReturn</td><td>Read 1</td><td>127.0.0.5:47808</td>"
                           "<td>pass</td><td>21.5</td><td>21.5</td><td>0.25</td>",
                           "<td>&lt;flow&gt;</td>", "<td>mismatch</td><td>21.5</td><td>215</td>", "<h3>Sign-off</h3>",
                           "<tr><th>Engineer</th><td></td><td></td><td></td></tr>",
                           "<tr><th>Customer</th><td></td><td></td><td></td></tr>", "<th>Signature</th>"})
    EXPECT_NE(html.find(part, section), std::string::npos) << part;
  EXPECT_EQ(html.find("No checkout has been run"), std::string::npos);
  const std::string json = report_json(f);
  EXPECT_TRUE(test::Json_Check::well_formed(json)) << json;
  for (const char* part : {"\"checkout\": {", "\"gateway\": \"127.0.0.9:161\"", "\"verdict\": \"mismatch\"",
                           "\"expected\": \"21.5\", \"got\": \"215\""})
    EXPECT_NE(json.find(part), std::string::npos) << part;

  // Replaces the good results with text that is not in the file's format. The facts then hold no
  // checkout but a problem that names the file, and the point list is still on the page.
  std::ofstream(dir.path() / checkout::kCheckoutResultsFile, std::ios::trunc) << "not a results file\n";
  const ReportFacts damaged = facts();
  EXPECT_FALSE(damaged.checkout);
  EXPECT_NE(damaged.checkout_problem.find(checkout::kCheckoutResultsFile), std::string::npos) << damaged.checkout_problem;
  const std::string damaged_html = report_html(damaged);
  EXPECT_NE(damaged_html.find("The last checkout cannot be read: "), std::string::npos);
  EXPECT_NE(damaged_html.find("<h2>Point list</h2>"), std::string::npos);
}

// The sheet the customer signs is the report's checkout section on a page of its own, in the
// loaded language as the report is (it was English whatever the language).
TEST(CheckoutSheet, IsTheReportsSectionInTheLoadedLanguage) {
  // The BACnet row and device are left unset, which gives the two empty cells expected between
  // object and verdict.
  const checkout::Point_Result point{.key = "SNMP Read 1", .object = "<flow>", .verdict = checkout::Verdict::Mismatch,
                                     .expected = "21.5", .got = "215"};
  const checkout::Checkout_Sheet sheet{"2027-01-03T08:00:00+00:00", "127.0.0.9:161", {point}, {}};
  // Only three texts are replaced. "Engineer" and "points passed" stay English in the expected
  // page, which shows that each label is looked up by itself.
  texts::table().set(texts::own::kCheckoutTitle, "Inbetriebnahme-Pruefung");
  texts::table().set(texts::own::kReportCustomer, "Kunde");
  texts::table().set(texts::own::kCheckoutMismatch, "Abweichung");
  const std::string html = checkout_sheet_html(sheet, "Halle <3>");
  texts::table().Load_Default_Texts();
  for (const char* part : {"<title>Inbetriebnahme-Pruefung - Halle &lt;3&gt;</title>",
                           "<h1>Inbetriebnahme-Pruefung</h1>", "<td>Halle &lt;3&gt;</td>", "127.0.0.9:161",
                           "0 / 1 points passed", "<td>&lt;flow&gt;</td><td></td><td></td><td>Abweichung</td><td>21.5</td><td>215</td>",
                           "<tr><th>Kunde</th><td></td><td></td><td></td></tr>", "<tr><th>Engineer</th>"})
    EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
  // One page to sign: not the report's section that starts a new page.
  EXPECT_EQ(html.find("<section id=\"checkout\">"), std::string::npos);
  // The default label must be gone, not merely joined by its translation.
  EXPECT_EQ(html.find("Customer"), std::string::npos);
}

TEST_F(ReportTest, WithoutAResultsFileThePageSaysNoCheckoutHasRun) {
  const ReportFacts f = facts();
  const std::string html = report_html(f);
  EXPECT_NE(html.find("<h2>Checkout</h2>\n<p>No checkout has been run on this project.</p>"), std::string::npos);
  EXPECT_EQ(html.find("Sign-off"), std::string::npos);
  const std::string json = report_json(f);
  // No checkout together with an empty problem means that none has run; a damaged file also gives
  // no checkout, but its problem is filled in.
  EXPECT_NE(json.find("\"checkout\": null"), std::string::npos);
  EXPECT_NE(json.find("\"checkout_problem\": \"\""), std::string::npos);
}

TEST(HtmlEscape, MarkupQuotesAndControlCharacters) {
  // The control character \x01 is dropped while the tab stays, and the two UTF-8 bytes of the
  // accented letter pass through unchanged. The ampersand becomes &amp; once, so the entities made
  // for the other characters are not escaped again.
  EXPECT_EQ(html_escape("a<b>&\"c'\x01\td\xC3\xA9"), "a&lt;b&gt;&amp;&quot;c&#39;\td\xC3\xA9");
}

}  // namespace
}  // namespace mosaicor
