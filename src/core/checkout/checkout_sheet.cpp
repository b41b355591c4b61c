/*
 * Turns a checkout's results into a tab-separated file and back, and into the JSON and CSV handed
 * out. The tab-separated form is the only one read again: results_file_text writes it,
 * read_results_file parses it, and merged can then lay a newer run over what was read. Rows that
 * could not be checked go into the JSON and CSV only, so a sheet read back has none. The functions
 * share no state; each builds a new value from the sheets or text passed in.
 */
#include "core/checkout/checkout_sheet.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/common/csv_cell.h"
#include "core/common/json_writer.h"
#include "core/common/strings.h"
#include "core/common/text_decoding.h"

namespace mosaicor::checkout {
namespace {

// Both the writer's first table line and the reader's marker for it, compared as a whole line. The
// names, the order of writing in results_file_text and the indexes f[0] to f[10] in
// read_results_file must change together, and a file with another header is refused.
constexpr const char* kHeader = "key\tverdict\tobject\toid\tbacnet\tdevice\texpected\tgot\tnote\tseconds\twrite_test";

// Each tab or line break becomes one space, so a value can't add a field or a row. The change is
// one way: reading doesn't bring the original characters back.
std::string one_field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string seconds_text(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", s);
  return buffer;
}

// A cell of the CSV a customer opens in a spreadsheet: what devices and projects sent cannot
// run there as a formula.
std::string csv_field(std::string_view text) { return csv_cell(text, ','); }

std::string table_name(MapTable t) { return map_table_name(t); }

}  // namespace

// True for a sheet without points, and rows in `unchecked` have no influence.
bool all_passed(const Checkout_Sheet& sheet) {
  return std::all_of(sheet.points.begin(), sheet.points.end(), [](const Point_Result& p) { return p.verdict == Verdict::Pass; });
}

std::string verdict_counts(const Checkout_Sheet& sheet) {
  // Keyed by the verdict's number, so the text follows the enum's order, not the order of the
  // points, and a verdict no point has is left out.
  std::map<int, int> counts;
  for (const Point_Result& p : sheet.points) ++counts[static_cast<int>(p.verdict)];
  std::string text;
  for (const auto& [v, n] : counts) text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + verdict_name(static_cast<Verdict>(v));
  return text.empty() ? "no points" : text;
}

std::string results_file_text(const Checkout_Sheet& sheet) {
  std::string out = "# Mosaicor checkout results\ndate\t" + one_field(sheet.date) + "\ngateway\t" + one_field(sheet.gateway) +
                    "\n" + kHeader + "\n";
  for (const Point_Result& p : sheet.points)
    out += one_field(p.key) + "\t" + verdict_name(p.verdict) + "\t" + one_field(p.object) + "\t" + one_field(p.oid) + "\t" +
           one_field(p.bacnet) + "\t" + one_field(p.device) + "\t" + one_field(p.expected) + "\t" + one_field(p.got) + "\t" +
           one_field(p.note) + "\t" + seconds_text(p.seconds) + "\t" + (p.write_test ? "Y" : "N") + "\n";
  return out;
}

Result<Checkout_Sheet> read_results_file(std::string_view text) {
  Checkout_Sheet sheet;
  bool header = false;
  int line_number = 0;
  for (std::string_view line : split_lines(text)) {
    // Counted before blank and # lines are skipped, so the number in a message matches the file.
    ++line_number;
    if (line.empty() || line.starts_with("#")) continue;
    const std::vector<std::string_view> f = split(line, '\t');
    const auto bad = [&](const std::string& what) {
      return Result<Checkout_Sheet>::failure(std::string(kCheckoutResultsFile) + ", line " + std::to_string(line_number) + ": " + what,
                                             Error_Kind::Malformed);
    };
    // Until the header line is met, only date and gateway lines are accepted, in either order;
    // after it, every line is a point.
    if (!header) {
      if (f[0] == "date" && f.size() == 2) sheet.date = f[1];
      else if (f[0] == "gateway" && f.size() == 2) sheet.gateway = f[1];
      else if (line == kHeader) header = true;
      else return bad("not a line of checkout results");
      continue;
    }
    if (f.size() != 11) return bad("11 fields expected, " + std::to_string(f.size()) + " found");
    const std::optional<Verdict> v = verdict_named(f[1]);
    // One unknown verdict refuses the whole file, so no point drops out unnoticed.
    if (!v) return bad(std::string("no verdict: ").append(f[1]));
    Point_Result p;
    p.key = f[0];
    p.verdict = *v;
    p.object = f[2];
    p.oid = f[3];
    p.bacnet = f[4];
    p.device = f[5];
    p.expected = f[6];
    p.got = f[7];
    p.note = f[8];
    // atof needs a terminated string, hence the copy. Text that is no number gives 0 instead of an
    // error.
    p.seconds = std::atof(std::string(f[9]).c_str());
    p.write_test = f[10] == "Y";
    sheet.points.push_back(std::move(p));
  }
  // A header with no points below it is a valid, empty sheet; only a missing header fails.
  if (!header) return Result<Checkout_Sheet>::failure(std::string(kCheckoutResultsFile) + ": no results", Error_Kind::Malformed);
  return sheet;
}

// A key whose plain check and write test both failed is listed twice, since the sheet holds them
// as separate points.
std::vector<std::string> failed_keys(const Checkout_Sheet& sheet) {
  std::vector<std::string> keys;
  for (const Point_Result& p : sheet.points)
    if (p.verdict != Verdict::Pass) keys.push_back(p.key);
  return keys;
}

// Date, gateway and unchecked rows come from `now`; only points are carried over from `earlier`.
Checkout_Sheet merged(const Checkout_Sheet& earlier, const Checkout_Sheet& now) {
  Checkout_Sheet out = now;
  out.points.clear();
  // Key and write_test together identify a point, so running a plain check again leaves the
  // earlier write test of the same key in place.
  const auto ran_again = [&](const Point_Result& p) {
    return std::any_of(now.points.begin(), now.points.end(),
                       [&](const Point_Result& n) { return n.key == p.key && n.write_test == p.write_test; });
  };
  for (const Point_Result& p : earlier.points)
    if (!ran_again(p)) out.points.push_back(p);
  out.points.insert(out.points.end(), now.points.begin(), now.points.end());
  std::stable_sort(out.points.begin(), out.points.end(), [](const Point_Result& a, const Point_Result& b) {
    // Plain checks come before write tests, then shorter keys before longer, then by text. With
    // equal prefixes this gives number order: "P2" (2 characters) precedes "P10" (3), which a text
    // comparison alone would reverse.
    return a.write_test != b.write_test ? !a.write_test : a.key.size() != b.key.size() ? a.key.size() < b.key.size() : a.key < b.key;
  });
  return out;
}

std::string checkout_json(const Checkout_Sheet& sheet) {
  std::string out = "{\n  \"date\": " + json_string(sheet.date) + ",\n  \"gateway\": " + json_string(sheet.gateway) +
                    ",\n  \"all_passed\": " + json_bool(all_passed(sheet)) + ",\n  \"points\": [";
  for (std::size_t i = 0; i < sheet.points.size(); ++i) {
    const Point_Result& p = sheet.points[i];
    out += std::string(i ? "," : "") + "\n    {\"key\": " + json_string(p.key) + ", \"write_test\": " + json_bool(p.write_test) +
           ", \"verdict\": " + json_string(verdict_name(p.verdict)) + ", \"object\": " + json_string(p.object) +
           ", \"oid\": " + json_string(p.oid) + ", \"bacnet\": " + json_string(p.bacnet) + ", \"device\": " +
           json_string(p.device) + ", \"expected\": " + json_string(p.expected) + ", \"got\": " + json_string(p.got) +
           ", \"note\": " + json_string(p.note) + ", \"seconds\": " + seconds_text(p.seconds) + "}";
  }
  // An empty list closes on the same line, as [].
  out += std::string(sheet.points.empty() ? "" : "\n  ") + "],\n  \"not_checkable\": [";
  for (std::size_t i = 0; i < sheet.unchecked.size(); ++i) {
    const Unchecked_Row& u = sheet.unchecked[i];
    out += std::string(i ? "," : "") + "\n    {\"table\": " + json_string(table_name(u.table)) + ", \"row\": " +
           std::to_string(u.row) + ", \"name\": " + json_string(u.name) + ", \"reason\": " + json_string(u.reason) + "}";
  }
  return out + (sheet.unchecked.empty() ? "" : "\n  ") + "]\n}\n";
}

std::string checkout_csv(const Checkout_Sheet& sheet) {
  std::string out = "Point,Write test,Result,SNMP object,OID,BACnet rows,Device,Expected,Got,Note,Seconds\n";
  for (const Point_Result& p : sheet.points)
    out += csv_field(p.key) + "," + (p.write_test ? "yes" : "no") + "," + verdict_name(p.verdict) + "," + csv_field(p.object) +
           "," + p.oid + "," + csv_field(p.bacnet) + "," + csv_field(p.device) + "," + csv_field(p.expected) + "," +
           csv_field(p.got) + "," + csv_field(p.note) + "," + seconds_text(p.seconds) + "\n";
  // These rows fill the same 11 columns: the name goes under SNMP object, the six commas after it
  // leave OID to Got empty, the reason lands under Note, and the last comma leaves Seconds empty.
  for (const Unchecked_Row& u : sheet.unchecked)
    out += csv_field(table_name(u.table) + " " + std::to_string(u.row)) + ",no,not checkable," + csv_field(u.name) + ",,,,,," +
           csv_field(u.reason) + ",\n";
  return out;
}

}  // namespace mosaicor::checkout
