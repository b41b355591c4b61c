/*
 * Renders the engine's row states as text, either as a table for people or as one JSON line for
 * programs. Both take the rows in the order given and share the cutting of long texts, the counter
 * names and the one-decimal time, so the two views show the same figures. Nothing is kept between
 * calls.
 */
#include "core/twin/status_text.h"

#include <cstdio>

#include "core/common/json_writer.h"

namespace mosaicor::twin {
namespace {

// The word follows the number in the table and is also the member name in JSON, so a change here
// changes the JSON output too.
const char* count_name(Twin_Table t) {
  switch (t) {
    case Twin_Table::Read: return "polls";
    case Twin_Table::Write: return "writes";
    case Twin_Table::SnmpRead: return "gets";
    default: return "sets";
  }
}

std::string seconds_text(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

// A longer text is kept whole and pushes the rest of the line to the right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A device decides what its values and texts hold: a status line shows at most this much of
// each, so a hostile string does not flood the output every second.
constexpr std::size_t kMaxShown = 80;

// The size counts bytes: a text of 200 gives its first 80 and then "... (200 characters)", so the
// result can be longer than kMaxShown.
std::string shown(const std::string& text) {
  if (text.size() <= kMaxShown) return text;
  return text.substr(0, kMaxShown) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace

std::string status_table(const std::vector<Row_Status>& rows, double seconds) {
  std::string out = "-- gw48153-sim status at " + seconds_text(seconds) + " s --\n";
  for (const Row_Status& r : rows) {
    std::string line = padded(std::string(twin_table_name(r.table)) + " " + std::to_string(r.number), 14) +
                       padded(shown(r.name), 36) + " " + padded(r.value.empty() ? "-" : shown(r.value), 14) + " " +
                       std::to_string(r.count) + " " + count_name(r.table);
    if (r.table == Twin_Table::SnmpRead) line += ", " + std::to_string(r.traps) + " traps";
    if (r.failing) line += "  FAILING";
    if (!r.error.empty()) line += "  (" + shown(r.error) + ")";
    if (!r.overdue.empty()) line += "  " + r.overdue;
    out += line + "\n";
  }
  return out;
}

std::string status_json_line(const std::vector<Row_Status>& rows, double seconds) {
  std::vector<std::string> items;
  items.reserve(rows.size());
  for (const Row_Status& r : rows) {
    Json_Object row;
    row.add_string("table", twin_table_name(r.table))
        .add_number("row", r.number)
        .add("name", json_byte_string(shown(r.name)))
        .add("value", json_byte_string(shown(r.value)))
        .add("error", json_byte_string(shown(r.error)))
        .add_bool("failing", r.failing)
        .add_number(count_name(r.table), r.count);
    if (r.table == Twin_Table::SnmpRead) row.add_number("traps", r.traps);
    // Added for Read rows only, since the engine fills overdue for no other table.
    if (r.table == Twin_Table::Read) row.add_string("overdue", r.overdue);
    items.push_back(row.line());
  }
  return Json_Object().add("time", seconds_text(seconds)).add("rows", json_array_line(items)).line() + "\n";
}

}  // namespace mosaicor::twin
