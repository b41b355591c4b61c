// The checkout's results file: what a re-check and the report read back.
#include <gtest/gtest.h>

#include "core/checkout/checkout_sheet.h"

namespace mosaicor::checkout {
namespace {

// Builds a full row in which only key, verdict and gateway value vary. The tab in the note is
// deliberate, since tabs separate the fields of the results file.
Point_Result point(const char* key, Verdict v, const char* got = "215") {
  Point_Result p;
  p.key = key;
  p.verdict = v;
  p.object = "temperature";
  p.oid = "1.3.6.1.4.1.9.1.0";
  p.bacnet = "Read 1";
  p.device = "127.0.0.5:47808";
  p.expected = "215";
  p.got = got;
  p.note = "a note\twith a tab";
  p.seconds = 0.25;
  return p;
}

TEST(CheckoutSheet, TheResultsFileReadsBackAndARecheckKeepsTheEarlierPasses) {
  Checkout_Sheet sheet{"2027-01-03T08:00:00+00:00", "127.0.0.9:161",
                       {point("SNMP Read 1", Verdict::Pass), point("SNMP Read 2", Verdict::Mismatch, "2150"),
                        point("SNMP Read 10", Verdict::Device_Silent, "")},
                       {}};
  // Writing and reading are tested as a pair, so the later checks on `back` cover both directions.
  Result<Checkout_Sheet> back = read_results_file(results_file_text(sheet));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->date, sheet.date);
  EXPECT_EQ(back->gateway, sheet.gateway);
  ASSERT_EQ(back->points.size(), 3u);
  EXPECT_EQ(back->points[1].got, "2150");
  // A tab kept as it is would split the note into two fields, so it comes back as a blank.
  EXPECT_EQ(back->points[0].note, "a note with a tab");
  // A silent device counts as failed just like a mismatch, so a re-check takes up both.
  EXPECT_EQ(failed_keys(*back), (std::vector<std::string>{"SNMP Read 2", "SNMP Read 10"}));

  // The re-check holds only the two failed points, and in reverse order, so the merge must keep
  // Read 1 from the earlier sheet and sort the rest.
  Checkout_Sheet again{"later", "127.0.0.9:161", {point("SNMP Read 10", Verdict::Pass), point("SNMP Read 2", Verdict::Pass)}, {}};
  const Checkout_Sheet both = merged(*back, again);
  ASSERT_EQ(both.points.size(), 3u);
  EXPECT_EQ(both.date, "later");
  EXPECT_EQ(both.points[0].key, "SNMP Read 1");
  // Rows sort by number: as plain text "SNMP Read 10" would come before "SNMP Read 2".
  EXPECT_EQ(both.points[2].key, "SNMP Read 10") << "in row order";
  EXPECT_TRUE(all_passed(both));
}

TEST(CheckoutSheet, ADamagedResultsFileIsRefusedWithItsLine) {
  const std::string good = results_file_text({"d", "g", {point("SNMP Read 1", Verdict::Pass)}, {}});
  // Each text breaks one rule: a foreign first line, a file cut before its column heads, a row of
  // 2 fields, and a row with the full 11 fields but an unknown verdict.
  for (const auto& [text, why] : {std::pair{std::string("hello\n"), "line 1"},
                                  {good.substr(0, good.find("key\t")), "no results"},
                                  {good + "SNMP Read 2\tpass\n", "11 fields expected"},
                                  {good + "SNMP Read 2\tfine\ta\tb\tc\td\te\tf\tg\t0\tN\n", "no verdict: fine"}}) {
    Result<Checkout_Sheet> r = read_results_file(text);
    ASSERT_FALSE(r) << text;
    EXPECT_NE(r.error().find(why), std::string::npos) << r.error();
    EXPECT_EQ(r.error_kind(), Error_Kind::Malformed);
  }
}

// What a device or a project sent reaches the CSV as text a spreadsheet shows, never as a
// formula it runs; numbers stay numbers, a line break stays inside its cell.
TEST(CheckoutSheet, TheCsvRunsNothingADeviceSent) {
  Point_Result p = point("SNMP Read 1", Verdict::Mismatch, "=HYPERLINK(\"http://x\",\"y\")");
  // Starts with a minus sign, as a formula may, yet is a number and must stay without an
  // apostrophe.
  p.expected = "-325";
  p.note = "@SUM(A1)\nsecond line";
  const std::string csv = checkout_csv({"2027-01-03T08:00:00+00:00", "127.0.0.9:161", {p}, {}});
  // Text starting with = or @ gets a leading apostrophe. Its cell is put in quotes, with inner
  // quotes doubled, so commas and line breaks don't split the row.
  EXPECT_NE(csv.find(",-325,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",\"'@SUM(A1)\nsecond line\","), std::string::npos)
      << csv;
}

}  // namespace
}  // namespace mosaicor::checkout
