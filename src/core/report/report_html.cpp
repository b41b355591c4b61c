/*
 * Turns gathered facts into one HTML page with its style and pictures inside it, for the screen
 * and for A4 print. report_html creates a Page, passes it through the write_ functions in the
 * order the sections appear, and takes the finished string at the end; these functions only
 * append, so each section has to close what it opens. checkout_sheet_html reuses the head and the
 * checkout part for a sheet of its own. Captions come from the text table by index, and project
 * data goes through the escaping calls of Page, while raw is kept for markup.
 */
#include "core/report/report_html.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "core/build_settings.h"
#include "core/common/strings.h"
#include "core/compiler/snmp_records.h"
#include "core/mapping/byte_map_legend.h"
#include "core/mib/snmp_mib.h"
#include "core/report/byte_map_svg.h"
#include "core/common/html_text.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

namespace own = texts::own;

// Captions of the program's windows, borrowed where the page shows the same thing.
constexpr int kBACnetTitle = 406, kSnmpTitle = 558;
constexpr int kIPAddress = 609, kSlaveID = 610, kObjectType = 611, kInstance = 612, kProperty = 613,
              kPollTime = 615, kPosition = 617, kMnemonic = 619, kBACnetConversion = 680, kChange = 629,
              kTimer = 630;
constexpr int kBACnetRead = 606, kBACnetWrite = 607, kSnmpRead = 2508, kSnmpWrite = 2509;
constexpr int kCommunity = 2518, kSnmpType = 2519, kOnChange = 2520, kOnCommand = 2521, kOnTimer = 2522,
              kSnmpPosition = 2524, kSnmpConversion = 2581;

// The class names are those the write_ functions put in their tags, so a rename has to be made in
// both places. Showing thead as a header group repeats the headings on each printed page of a long
// table, and the break-inside rules keep a row, list item or figure in one piece.
constexpr std::string_view kStyle = R"css(
@page { size: A4 landscape; margin: 10mm 8mm; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font: 10pt/1.35 "DejaVu Sans", Arial, sans-serif; color: #1a1a1a; margin: 16px auto; max-width: 1200px; }
h1 { font-size: 18pt; margin: 0 0 6px; }
h2 { font-size: 13pt; margin: 18px 0 6px; border-bottom: 2px solid #3c78d8; padding-bottom: 2px; }
h3 { font-size: 10.5pt; margin: 12px 0 4px; }
h1, h2, h3 { break-after: avoid; page-break-after: avoid; }
.kicker { color: #555; letter-spacing: .04em; font-size: 9pt; margin: 0; }
.source { color: #555; font-size: 9pt; }
table { border-collapse: collapse; width: 100%; margin: 4px 0; }
th, td { border: 1px solid #c8c8c8; padding: 2px 4px; text-align: left; vertical-align: top; }
th { background: #eef2f9; font-weight: bold; }
thead { display: table-header-group; }
tr, li, figure { break-inside: avoid; page-break-inside: avoid; }
table.facts { width: auto; }
table.facts th { width: 12em; }
.columns { display: grid; grid-template-columns: 1fr 1fr; gap: 16px; align-items: start; }
caption { text-align: left; font-weight: bold; padding: 2px 0; }
table.points { font-size: 7.5pt; }
table.points th, table.points td { padding: 2px 3px; }
table.points th.side { text-align: center; }
.mono { font-family: "DejaVu Sans Mono", monospace; }
.mono, .nowrap { white-space: nowrap; }
table.points td.text { overflow-wrap: anywhere; word-break: break-word; min-width: 7em; }
.ok { color: #1d7a3a; }
.bad { color: #b01c1c; font-weight: bold; }
figure { margin: 6px 0; display: flex; gap: 24px; align-items: flex-start; }
ul.legend { list-style: none; padding: 0; margin: 0; }
ul.legend li { margin: 0 0 5px; }
ul.legend svg { vertical-align: -2px; margin-right: 6px; }
section#checkout { break-before: page; page-break-before: always; }
table.checkout { font-size: 8pt; }
table.checkout tr.pass td { background: #e6f4e6; }
table.checkout tr.fail td { background: #fbe3e3; }
table.sign-off { width: 100%; margin-top: 8px; }
table.sign-off td { height: 3em; width: 30%; }
@media print {
  body { margin: 0; max-width: none; }
  /* Sixteen columns of addresses and OIDs that must stay whole: a smaller size keeps them
     within the landscape page, where Chromium would otherwise shrink the whole report. */
  table.points { font-size: 7pt; }
  table.points th, table.points td { padding: 1px 2px; }
}
)css";

// Collects the page in one string; the appending calls return the Page itself so that a line of
// markup can be written as a chain.
class Page {
 public:
  // Appends unchanged: for literal tags and finished markup such as the SVG, not for names,
  // messages or other data.
  Page& raw(std::string_view s) {
    out_ += s;
    return *this;
  }
  // Captions and cells end up here too, so data passed to them needs no escaping of its own;
  // escaping it beforehand would show the entities on the page.
  Page& text(std::string_view s) {
    append_html_escaped(out_, s);
    return *this;
  }
  // A text of the table, trimmed: the windows' captions carry blanks around them.
  Page& tr(int index) { return text(trim(texts::tr(index))); }
  // The content is escaped, so a cell that holds tags, such as a line break or a span, has to be
  // written with raw instead.
  Page& cell(std::string_view s, const char* tag = "td") {
    raw("<").raw(tag).raw(">").text(s).raw("</").raw(tag).raw(">");
    return *this;
  }
  Page& header(int index) {
    raw("<th>").tr(index).raw("</th>");
    return *this;
  }
  // Moves the string out, so it has to be the last call on a Page.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string hex32(std::uint32_t v) {
  char text[12];
  // Eight digits with leading zeros: 0x1A2B gives 00001A2B.
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}

std::string ms(std::uint32_t v) { return std::to_string(v) + " ms"; }

// The page's head, titled "TITLE - PROJECT", with the report's style.
void write_head(Page& p, int title, std::string_view project_name) {
  // Leaves html and body open for the caller to close. The style goes in raw because escaping
  // would damage its quoted font names.
  p.raw("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n")
      .raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>")
      .tr(title)
      .raw(" - ")
      .text(project_name)
      .raw("</title>\n<style>")
      .raw(kStyle)
      .raw("</style>\n</head>\n<body>\n");
}

void write_header(Page& p, const ReportFacts& f) {
  p.raw("<header>\n<p class=\"kicker\">").tr(own::kReportTitle).raw("</p>\n<h1>").text(f.project_name).raw("</h1>\n");
  p.raw("<table class=\"facts\">\n");
  const std::pair<int, std::string> facts[] = {
      {own::kReportConfiguration, f.project_name},
      {own::kReportDate, f.date},
      {own::kReportProgramVersion, std::string(build::kSoftwareCode) + " " + f.program_version},
      {own::kReportBankType, bank_type_name(f.bank_type)},
  };
  for (const auto& [label, value] : facts) p.raw("<tr>").header(label).cell(value).raw("</tr>\n");
  p.raw("</table>\n<p class=\"source\">").tr(own::kReportSource).raw("</p>\n");

  p.raw("<h2>").tr(own::kReportBankFiles).raw("</h2>\n<table class=\"banks\">\n<thead><tr>");
  for (int h : {own::kReportFile, own::kReportFileCrc, own::kReportCompiledCrc, own::kReportResult}) p.header(h);
  p.raw("</tr></thead>\n<tbody>\n");
  for (const BankFileCheck& b : f.banks) {
    p.raw("<tr>").cell(b.file);
    // A missing file has a CRC of 0 in the facts; the cell stays blank, as 00000000 would look
    // like a real checksum.
    p.raw("<td class=\"mono\">").text(b.state == BankState::Missing ? "" : hex32(b.file_crc)).raw("</td>");
    p.raw("<td class=\"mono\">").text(hex32(b.compiled_crc)).raw("</td>");
    // Each case opens the result cell with its own markup; the line after the switch closes cell
    // and row for all three.
    switch (b.state) {
      case BankState::Matches: p.raw("<td class=\"ok\">").tr(own::kReportBankMatches); break;
      case BankState::Differs: p.raw("<td class=\"bad\">").tr(own::kReportBankDiffers); break;
      case BankState::Missing: p.raw("<td>").tr(own::kReportBankMissing); break;
    }
    p.raw("</td></tr>\n");
  }
  p.raw("</tbody>\n</table>\n</header>\n");
}

void write_settings(Page& p, const ReportFacts& f) {
  p.raw("<section id=\"settings\">\n<h2>").tr(own::kReportSettings).raw("</h2>\n<div class=\"columns\">\n");
  for (const SettingsGroup& g : f.settings) {
    p.raw("<table class=\"settings\">\n<caption>").tr(g.title).raw("</caption>\n<tbody>\n");
    for (const SettingLine& line : g.lines) {
      p.raw("<tr>").header(line.label).raw("<td>");
      // A value_text of 0 or more is a text index and wins over value; the default -1 shows value
      // itself.
      if (line.value_text >= 0) p.tr(line.value_text);
      else p.text(line.value);
      p.raw("</td></tr>\n");
    }
    p.raw("</tbody>\n</table>\n");
  }
  p.raw("</div>\n</section>\n");
}

std::string row_name(MapTable table, int row) {
  int index = kBACnetRead;
  switch (table) {
    case MapTable::Read: index = kBACnetRead; break;
    case MapTable::Write: index = kBACnetWrite; break;
    case MapTable::SnmpRead: index = kSnmpRead; break;
    case MapTable::SnmpWrite: index = kSnmpWrite; break;
  }
  return trim_copy(texts::tr(index)) + " " + std::to_string(row);
}

// A read row shows its period alone. A write row lists its triggers: on change with a period of
// 500 gives the change caption, a comma, the timer caption and 500 ms. A period of 0 means no
// timer, and a write row with neither trigger gives the text for none.
std::string poll_text(const BACnetPoint& b) {
  if (b.table == MapTable::Read) return ms(b.period_ms);
  std::string out;
  if (b.on_change) out = trim_copy(texts::tr(kChange));
  if (b.period_ms > 0) out += (out.empty() ? "" : ", ") + trim_copy(texts::tr(kTimer)) + " " + ms(b.period_ms);
  return out.empty() ? trim_copy(texts::tr(own::kReportNone)) : out;
}

// Fills a cell the caller has opened. A write row leaves it blank, while a read row without trap
// flags says none, so the two can be told apart.
void write_traps(Page& p, const SnmpPoint& s) {
  if (s.table != MapTable::SnmpRead) return;
  std::string flags;
  // Adds a caption when its bit is set, with a comma before all but the first; extra follows the
  // caption directly, so it brings its own leading blank.
  const auto add = [&](std::uint8_t bit, int label, const std::string& extra = "") {
    if (!(s.trap_flags & bit)) return;
    if (!flags.empty()) flags += ", ";
    flags += trim_copy(texts::tr(label)) + extra;
  };
  add(kSnmpTrapOnChange, kOnChange);
  add(kSnmpTrapOnCommand, kOnCommand);
  add(kSnmpTrapOnTimer, kOnTimer, std::string(" ").append(ms(s.trap_time_ms)));
  if (flags.empty()) {
    p.tr(own::kReportNone);
    return;
  }
  p.text(flags).raw(" &#8594; ").text(s.trap_address);
}

// The object's MIB name over its OID; a read row's trap object below them.
void write_mib_object(Page& p, const SnmpPoint& s) {
  p.raw("<td class=\"text\">").text(s.mib_name).raw("<br/><span class=\"mono\">").text(s.oid).raw("</span>");
  if (s.table == MapTable::SnmpRead)
    p.raw("<br/>").tr(own::kReportTrapObject).raw(" ").text(mib_object_name(MibBranch::Traps, s.number, ""))
        .raw("<br/><span class=\"mono\">").text(s.trap_oid).raw("</span>");
  p.raw("</td>");
}

// Where a row lies or two rows meet: kept on one line.
void nowrap_cell(Page& p, std::string_view text) { p.raw("<td class=\"nowrap\">").text(text).raw("</td>"); }

// A name the user typed, of any length: it may break anywhere, so the table keeps to the page.
void text_cell(Page& p, std::string_view text) { p.raw("<td class=\"text\">").text(text).raw("</td>"); }

// Sixteen columns under two heading rows: the first cell spans both rows, then come 8 columns for
// BACnet and 7 for SNMP. The second heading row and the body cells have to keep those counts and
// that order, or the values shift under the wrong heading.
void write_point_table(Page& p, const ReportFacts& f) {
  // For bank type 1 the device column is headed as a slave ID, for any other type as an IP
  // address.
  const int device = f.bank_type == 1 ? kSlaveID : kIPAddress;
  p.raw("<table class=\"points\">\n<thead>\n<tr><th rowspan=\"2\">").tr(own::kReportDirection).raw("<br/>")
      .tr(own::kReportMeetsAt).raw("</th><th class=\"side\" colspan=\"8\">").tr(kBACnetTitle)
      .raw("</th><th class=\"side\" colspan=\"7\">").tr(kSnmpTitle).raw("</th></tr>\n<tr>");
  p.header(own::kReportRow).header(device);
  p.raw("<th>").tr(kObjectType).raw(" / ").tr(kInstance).raw("</th>");
  // The first five finish the BACnet side; the row heading at the end already belongs to SNMP.
  for (int h : {kProperty, kBACnetConversion, kPollTime, kPosition, kMnemonic, own::kReportRow}) p.header(h);
  p.raw("<th>").tr(own::kReportMibName).raw(" / ").tr(own::kReportOid).raw("</th>");
  for (int h : {kSnmpType, kCommunity, kSnmpConversion, own::kReportTraps, kSnmpPosition}) p.header(h);
  p.raw("</tr>\n</thead>\n<tbody>\n");
  for (const PointLine& line : f.points.lines) {
    const BACnetPoint& b = line.bacnet;
    const SnmpPoint& s = line.snmp;
    p.raw("<tr><td>").tr(line.bacnet_fills ? own::kReportBACnetToSnmp : own::kReportSnmpToBACnet)
        .raw("<br/><span class=\"nowrap\">").text(describe_bits(line.shared)).raw("</span></td>");
    p.cell(row_name(b.table, b.row)).cell(b.device);
    nowrap_cell(p, b.object_type + " " + b.instance);
    p.cell(b.property).cell(b.conversion).cell(poll_text(b));
    nowrap_cell(p, b.where);
    text_cell(p, b.mnemonic);
    p.cell(row_name(s.table, s.row));
    write_mib_object(p, s);
    p.cell(s.is_int ? "Int" : "String");
    text_cell(p, s.community);
    p.cell(s.conversion);
    p.raw("<td>");
    write_traps(p, s);
    p.raw("</td>");
    nowrap_cell(p, s.where);
    p.raw("</tr>\n");
  }
  p.raw("</tbody>\n</table>\n");
}

// Prints the findings of the given kinds in the order they have in the facts; the order of kinds
// does not matter. none_line chooses whether an empty result is said in words or leaves no trace.
void write_finding_list(Page& p, const ReportFacts& f, std::initializer_list<FindingKind> kinds, bool none_line) {
  bool any = false;
  for (const MapFinding& finding : f.findings) {
    if (std::find(kinds.begin(), kinds.end(), finding.kind) == kinds.end()) continue;
    // The list is opened by the first match, so no empty list is written.
    p.raw(any ? "" : "<ul class=\"findings\">\n").raw("<li>").text(finding.text).raw("</li>\n");
    any = true;
  }
  if (any) p.raw("</ul>\n");
  else if (none_line) p.raw("<p>").tr(own::kReportNone).raw("</p>\n");
}

void write_points(Page& p, const ReportFacts& f) {
  p.raw("<section id=\"points\">\n<h2>").tr(own::kReportPointList).raw("</h2>\n");
  if (f.points.lines.empty()) p.raw("<p>").tr(own::kReportNoPoints).raw("</p>\n");
  else write_point_table(p, f);
  if (!f.points.own_side.empty()) {
    p.raw("<h3>").tr(own::kReportOwnSide).raw("</h3>\n<ul class=\"own-side\">\n");
    // writer and reader are positions in f.map.rows, so they hold only for the map the points were
    // built from.
    for (const OwnSideMeeting& m : f.points.own_side)
      p.raw("<li>").text(row_label(f.map.rows[m.writer])).raw(" &#8594; ").text(row_label(f.map.rows[m.reader]))
          .raw(": ").text(describe_bits(m.shared)).raw("</li>\n");
    p.raw("</ul>\n");
  }
  p.raw("<h3>").tr(own::kReportAlone).raw("</h3>\n");
  write_finding_list(p, f, {FindingKind::OrphanRead, FindingKind::UnusedWrite}, true);
  p.raw("</section>\n");
}

void write_byte_map(Page& p, const ReportFacts& f) {
  // The SVG is finished markup with its titles escaped already; sent through text it would show up
  // as source.
  p.raw("<section id=\"byte-map\">\n<h2>").tr(own::kReportByteMap).raw("</h2>\n<figure>\n").raw(byte_map_svg(f.map));
  p.raw("\n<ul class=\"legend\">\n");
  for (const LegendEntry& e : byte_map_legend())
    p.raw("<li>").raw(legend_swatch_svg(e)).tr(e.text).raw("</li>\n");
  p.raw("</ul>\n</figure>\n");
  write_finding_list(p, f, {FindingKind::Conflict, FindingKind::PastEnd}, false);
  p.raw("</section>\n");
}

void write_validation(Page& p, const ReportFacts& f) {
  p.raw("<section id=\"validation\">\n<h2>").tr(own::kReportValidation).raw("</h2>\n<table class=\"validation\">\n");
  p.raw("<thead><tr>").header(own::kReportDocument).header(own::kReportResult).raw("</tr></thead>\n<tbody>\n");
  for (const DocumentResult& d : f.validation) {
    p.raw("<tr>").cell(d.file);
    if (d.check) p.raw("<td class=\"ok\">").tr(own::kReportValid);
    else p.raw("<td class=\"bad\">").text(d.check.error());
    p.raw("</td></tr>\n");
  }
  p.raw("</tbody>\n</table>\n");
  if (!f.warnings.empty()) {
    p.raw("<h3>").tr(own::kReportWarnings).raw("</h3>\n<ul class=\"warnings\">\n");
    for (const std::string& warning : f.warnings) p.raw("<li>").text(warning).raw("</li>\n");
    p.raw("</ul>\n");
  }
  p.raw("</section>\n");
}

// Nine columns: the tested points first, then the rows that could not be checked, which have
// blanks where there is nothing to show and their reason in the note column.
void write_checkout_points(Page& p, const checkout::Checkout_Sheet& sheet) {
  p.raw("<table class=\"checkout\">\n<thead><tr>");
  for (int h : {own::kCheckoutColPoint, own::kCheckoutColObject, own::kCheckoutColBacnet, own::kCheckoutColDevice,
                own::kCheckoutColResult, own::kCheckoutColExpected, own::kCheckoutColGot, own::kCheckoutColTime,
                own::kCheckoutColNote})
    p.header(h);
  p.raw("</tr></thead>\n<tbody>\n");
  for (const checkout::Point_Result& r : sheet.points) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", r.seconds);
    p.raw(r.verdict == checkout::Verdict::Pass ? "<tr class=\"pass\">" : "<tr class=\"fail\">");
    p.raw("<td>").text(r.key);
    if (r.write_test) p.raw(" (").tr(own::kCheckoutColWriteTest).raw(")");
    p.raw("</td>").cell(r.object).cell(r.bacnet).cell(r.device);
    // A pending point has the running caption; verdict_text_index is asked only for the other
    // verdicts.
    p.raw("<td>")
        .tr(r.verdict == checkout::Verdict::Pending ? own::kCheckoutRunning : checkout::verdict_text_index(r.verdict))
        .raw("</td>");
    p.cell(r.expected).cell(r.got).cell(seconds).cell(r.note).raw("</tr>\n");
  }
  // These rows are not in sheet.points, so they do not count in the total of the passed line.
  for (const checkout::Unchecked_Row& u : sheet.unchecked)
    p.raw("<tr class=\"unchecked\">").cell(row_name(u.table, u.row)).cell(u.name).cell("").cell("")
        .raw("<td>").tr(own::kCheckoutNotCheckable).raw("</td>").cell("").cell("").cell("").cell(u.reason).raw("</tr>\n");
  p.raw("</tbody>\n</table>\n");
}

// The first heading is blank because the first column names who signs; the other cells stay empty,
// to be filled in on the printed sheet.
void write_sign_off(Page& p) {
  p.raw("<h3>").tr(own::kReportSignOff).raw("</h3>\n<table class=\"sign-off\">\n<thead><tr><th></th>");
  p.header(own::kReportSignName).header(own::kReportDate).header(own::kReportSignature).raw("</tr></thead>\n<tbody>\n");
  for (int who : {own::kReportEngineer, own::kReportCustomer})
    p.raw("<tr>").header(who).raw("<td></td><td></td><td></td></tr>\n");
  p.raw("</tbody>\n</table>\n");
}

// The checkout's facts, its points and the sign-off lines: the report's section and the sheet.
void write_checkout_sheet(Page& p, std::string_view project_name, const checkout::Checkout_Sheet& sheet) {
  // Only Pass counts, while the total printed beside it takes in all points: 7 passed, 2 failed
  // and 1 pending give 7 / 10.
  const auto passed = std::count_if(sheet.points.begin(), sheet.points.end(),
                                    [](const checkout::Point_Result& r) { return r.verdict == checkout::Verdict::Pass; });
  p.raw("<table class=\"facts\">\n<tr>").header(own::kReportConfiguration).cell(project_name).raw("</tr>\n");
  p.raw("<tr>").header(own::kReportDate).cell(sheet.date).raw("</tr>\n");
  p.raw("<tr>").header(own::kReportCheckoutGateway).cell(sheet.gateway).raw("</tr>\n");
  p.raw("<tr>").header(own::kCheckoutColResult).raw("<td>")
      .text(std::to_string(passed) + " / " + std::to_string(sheet.points.size()) + " ")
      .tr(own::kReportCheckoutPassed).raw("</td></tr>\n</table>\n");
  write_checkout_points(p, sheet);
  write_sign_off(p);
}

void write_checkout(Page& p, const ReportFacts& f) {
  p.raw("<section id=\"checkout\">\n<h2>").tr(own::kReportCheckout).raw("</h2>\n");
  // This branch covers two cases: with a problem text, the reason comes first and then the line
  // for no checkout; without one, that line stands alone. It closes the section itself before it
  // returns.
  if (!f.checkout) {
    if (!f.checkout_problem.empty())
      p.raw("<p class=\"problem\">").tr(own::kReportCheckoutUnreadable).raw(" ").text(f.checkout_problem).raw("</p>\n");
    p.raw("<p>").tr(own::kReportNoCheckout).raw("</p>\n</section>\n");
    return;
  }
  write_checkout_sheet(p, f.project_name, *f.checkout);
  p.raw("</section>\n");
}

}  // namespace

// The order of the calls is the order on the page. The checkout stays last, as its style starts it
// on a new printed page.
std::string report_html(const ReportFacts& facts) {
  Page p;
  write_head(p, own::kReportTitle, facts.project_name);
  write_header(p, facts);
  write_settings(p, facts);
  write_points(p, facts);
  write_byte_map(p, facts);
  write_validation(p, facts);
  write_checkout(p, facts);
  p.raw("</body>\n</html>\n");
  return p.take();
}

// Needs no ReportFacts, so a sheet can be made without loading or compiling the project; the
// caller gives the name, and the h1 takes the place of the report's section heading.
std::string checkout_sheet_html(const checkout::Checkout_Sheet& sheet, std::string_view project_name) {
  Page p;
  write_head(p, own::kCheckoutTitle, project_name);
  p.raw("<h1>").tr(own::kCheckoutTitle).raw("</h1>\n");
  write_checkout_sheet(p, project_name, sheet);
  p.raw("</body>\n</html>\n");
  return p.take();
}

}  // namespace mosaicor
