#include "twin/status_text.h"

#include <cstdio>

#include "common/json_writer.h"

namespace mosaicor::twin {
namespace {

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

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::string status_table(const std::vector<Row_Status>& rows, double seconds) {
  std::string out = "-- gw48153-sim status at " + seconds_text(seconds) + " s --\n";
  for (const Row_Status& r : rows) {
    std::string line = padded(std::string(twin_table_name(r.table)) + " " + std::to_string(r.number), 14) +
                       padded(r.name, 36) + " " + padded(r.value.empty() ? "-" : r.value, 14) + " " +
                       std::to_string(r.count) + " " + count_name(r.table);
    if (r.table == Twin_Table::SnmpRead) line += ", " + std::to_string(r.traps) + " traps";
    if (r.failing) line += "  FAILING";
    if (!r.error.empty()) line += "  (" + r.error + ")";
    out += line + "\n";
  }
  return out;
}

std::string status_json_line(const std::vector<Row_Status>& rows, double seconds) {
  std::string out = "{\"time\": " + seconds_text(seconds) + ", \"rows\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row_Status& r = rows[i];
    if (i) out += ", ";
    out += "{\"table\": " + json_string(twin_table_name(r.table)) + ", \"row\": " + std::to_string(r.number) +
           ", \"name\": " + json_byte_string(r.name) + ", \"value\": " + json_byte_string(r.value) +
           ", \"error\": " + json_byte_string(r.error) + ", \"failing\": " + (r.failing ? "true" : "false") + ", \"" +
           count_name(r.table) + "\": " + std::to_string(r.count);
    if (r.table == Twin_Table::SnmpRead) out += ", \"traps\": " + std::to_string(r.traps);
    out += "}";
  }
  return out + "]}\n";
}

}  // namespace mosaicor::twin
