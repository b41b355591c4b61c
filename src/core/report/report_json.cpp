#include "report/report_json.h"

#include <cstdio>

#include "common/json_writer.h"
#include "compiler/snmp_records.h"
#include "mapping/byte_map_json.h"
#include "mapping/byte_map_text.h"
#include "texts/english_texts.h"

namespace mosaicor {
namespace {

std::string q(std::string_view text) { return json_string(text); }

std::string crc_text(std::uint32_t v) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
  return text;
}

const char* state_name(BankState s) {
  switch (s) {
    case BankState::Matches: return "matches";
    case BankState::Differs: return "differs";
    case BankState::Missing: return "missing";
  }
  return "";
}

std::string span_json(BitSpan s) {
  return "{\"begin_bit\": " + std::to_string(s.begin) + ", \"end_bit\": " + std::to_string(s.end) +
         ", \"where\": " + q(describe_bits(s)) + "}";
}

std::string row_ref(MapTable table, int row) {
  return "\"table\": " + q(map_table_name(table)) + ", \"row\": " + std::to_string(row);
}

std::string bacnet_json(const BACnetPoint& b) {
  std::string out = std::string("{").append(row_ref(b.table, b.row)) + ", \"device\": " + q(b.device) + ", \"object_type\": " +
                    q(b.object_type) + ", \"instance\": " + q(b.instance) + ", \"property\": " + q(b.property) +
                    ", \"conversion\": " + q(b.conversion) + ", \"period_ms\": " + std::to_string(b.period_ms);
  if (b.table == MapTable::Write) out += ", \"on_change\": " + json_bool(b.on_change);
  return out + ", \"where\": " + q(b.where) + ", \"mnemonic\": " + q(b.mnemonic) + "}";
}

std::string snmp_json(const SnmpPoint& s) {
  std::string out = std::string("{").append(row_ref(s.table, s.row)) + ", \"object_number\": " + std::to_string(s.number) +
                    ", \"mib_name\": " + q(s.mib_name) + ", \"oid\": " + q(s.oid) + ", \"type\": " +
                    q(s.is_int ? "Int" : "String") + ", \"community\": " + q(s.community) + ", \"conversion\": " +
                    q(s.conversion);
  if (s.table == MapTable::SnmpRead) {
    const auto flag = [&](std::uint8_t bit) { return json_bool(s.trap_flags & bit); };
    out += std::string(", \"traps\": {\"on_change\": ") + flag(kSnmpTrapOnChange) +
           ", \"on_command\": " + flag(kSnmpTrapOnCommand) + ", \"on_timer\": " + flag(kSnmpTrapOnTimer) +
           ", \"time_ms\": " + std::to_string(s.trap_time_ms) + ", \"address\": " + q(s.trap_address) +
           ", \"oid\": " + q(s.trap_oid) + "}";
  }
  return out + ", \"where\": " + q(s.where) + "}";
}

// A member holding one item per line.
void add_list(std::string& out, const char* name, const std::vector<std::string>& items) {
  out += std::string("  \"") + name + "\": [";
  for (std::size_t k = 0; k < items.size(); ++k) out += (k ? ",\n    " : "\n    ") + items[k];
  out += items.empty() ? "],\n" : "\n  ],\n";
}

std::string settings_json(const SettingsGroup& g) {
  std::string out = "{";
  for (std::size_t k = 0; k < g.lines.size(); ++k) {
    const SettingLine& line = g.lines[k];
    out += (k ? ", " : "") + q(line.key) + ": " +
           q(line.value_text >= 0 ? texts::built_in_english(line.value_text) : std::string_view(line.value));
  }
  return out + "}";
}

std::string validation_json(const DocumentResult& d) {
  std::string out = "{\"document\": " + q(d.file) + ", \"result\": ";
  if (d.check) return out + "\"ok\"}";
  const char* result = d.check.error_kind() == Error_Kind::Refused ? "\"failed\"" : "\"unreadable\"";
  return out + result + ", \"message\": " + q(d.check.error()) + "}";
}

}  // namespace

std::string report_json(const ReportFacts& f) {
  std::string out = "{\n";
  out += "  \"project\": " + q(f.project_name) + ",\n";
  out += "  \"date\": " + q(f.date) + ",\n";
  out += "  \"program_version\": " + q(f.program_version) + ",\n";
  out += "  \"bank_type\": " + std::to_string(f.bank_type) + ",\n";

  std::vector<std::string> items;
  for (const BankFileCheck& b : f.banks)
    items.push_back("{\"file\": " + q(b.file) + ", \"state\": " + q(state_name(b.state)) + ", \"file_crc32\": " +
                    (b.state == BankState::Missing ? std::string("null") : q(crc_text(b.file_crc))) +
                    ", \"compiled_crc32\": " + q(crc_text(b.compiled_crc)) + "}");
  add_list(out, "banks", items);

  out += "  \"settings\": {";
  for (std::size_t k = 0; k < f.settings.size(); ++k)
    out += std::string(k ? ",\n    " : "\n    ") + q(f.settings[k].key) + ": " + settings_json(f.settings[k]);
  out += "\n  },\n";

  items.clear();
  for (const PointLine& line : f.points.lines)
    items.push_back(std::string("{\"direction\": ") + (line.bacnet_fills ? "\"bacnet_to_snmp\"" : "\"snmp_to_bacnet\"") +
                    ", \"meets_at\": " + span_json(line.shared) + ", \"bacnet\": " + bacnet_json(line.bacnet) +
                    ", \"snmp\": " + snmp_json(line.snmp) + "}");
  add_list(out, "points", items);

  items.clear();
  for (const OwnSideMeeting& m : f.points.own_side) {
    const MapRow& w = f.map.rows[m.writer];
    const MapRow& r = f.map.rows[m.reader];
    items.push_back("{\"writer\": {" + row_ref(w.table, w.row) + ", \"name\": " + q(w.name) + "}, \"reader\": {" +
                    row_ref(r.table, r.row) + ", \"name\": " + q(r.name) + "}, \"meets_at\": " + span_json(m.shared) +
                    "}");
  }
  add_list(out, "own_side", items);

  std::string map = byte_map_json(f.map);
  while (!map.empty() && map.back() == '\n') map.pop_back();
  out += "  \"byte_map\": " + map + ",\n";

  items.clear();
  for (const DocumentResult& d : f.validation) items.push_back(validation_json(d));
  add_list(out, "validation", items);
  out.erase(out.size() - 2, 1);  // the last member takes no comma
  return out + "}\n";
}

}  // namespace mosaicor
