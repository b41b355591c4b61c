/*
 * Turns the collected report facts into one JSON document. Small helpers each render one kind of
 * item (bank, point, meeting, validation result) to JSON text, and report_json nests those texts
 * into the outer object. Nothing is computed about the gateway here: the helpers only read the
 * facts, so calls share no state. Text from elsewhere, such as the byte map and the checkout, is
 * embedded as it comes, less its trailing newlines.
 */
#include "core/report/report_json.h"

#include <cstdio>

#include "core/common/json_writer.h"
#include "core/compiler/snmp_records.h"
#include "core/mapping/byte_map_json.h"
#include "core/mapping/byte_map_text.h"
#include "core/texts/english_texts.h"

namespace mosaicor {
namespace {

// Pads to eight hex digits, so 0x1A2B becomes "0x00001A2B". That is ten characters plus the
// terminator, which fits the twelve-byte buffer.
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
  // Reached only by a value outside the three cases; a new BankState needs its own case above or
  // it is written as an empty state.
  return "";
}

std::string span_json(BitSpan s) {
  return Json_Object()
      .add_number("begin_bit", s.begin)
      .add_number("end_bit", s.end)
      .add_string("where", describe_bits(s))
      .line();
}

// A map row as the byte map names it: its table and its row number.
Json_Object row_ref(MapTable table, int row) {
  // Returned still open, so that callers can append their own members after the table and row.
  Json_Object o;
  o.add_string("table", map_table_name(table)).add_number("row", row);
  return o;
}

std::string bacnet_json(const BACnetPoint& b) {
  Json_Object o = row_ref(b.table, b.row);
  o.add_string("device", b.device)
      .add_string("object_type", b.object_type)
      .add_string("instance", b.instance)
      .add_string("property", b.property)
      .add_string("conversion", b.conversion)
      .add_number("period_ms", b.period_ms);
  // The key is absent, not false, for a row of another table, so consumers must not expect it
  // everywhere.
  if (b.table == MapTable::Write) o.add_bool("on_change", b.on_change);
  return o.add_string("where", b.where).add_string("mnemonic", b.mnemonic).line();
}

std::string snmp_json(const SnmpPoint& s) {
  Json_Object o = row_ref(s.table, s.row);
  o.add_number("object_number", s.number)
      .add_string("mib_name", s.mib_name)
      .add_string("oid", s.oid)
      .add_string("type", s.is_int ? "Int" : "String")
      .add_string("community", s.community)
      .add_string("conversion", s.conversion);
  // Trap settings are written for SNMP read rows only; other rows have no "traps" key.
  if (s.table == MapTable::SnmpRead) {
    const auto flag = [&](std::uint8_t bit) { return (s.trap_flags & bit) != 0; };
    o.add("traps", Json_Object()
                       .add_bool("on_change", flag(kSnmpTrapOnChange))
                       .add_bool("on_command", flag(kSnmpTrapOnCommand))
                       .add_bool("on_timer", flag(kSnmpTrapOnTimer))
                       .add_number("time_ms", s.trap_time_ms)
                       .add_string("address", s.trap_address)
                       .add_string("oid", s.trap_oid)
                       .line());
  }
  return o.add_string("where", s.where).line();
}

// A line carries either a text index or a literal. Zero and above is looked up in the built-in
// English table, so 2865 (kReportSet) gives the same word under every loaded language; a negative
// index means the value is written as it stands.
std::string settings_json(const SettingsGroup& g) {
  Json_Object o;
  for (const SettingLine& line : g.lines)
    o.add_string(line.key, line.value_text >= 0 ? texts::built_in_english(line.value_text) : std::string_view(line.value));
  return o.line();
}

// The success test comes first because the error kind and message are read only for a failed
// check; a document that passed has no "message" key.
std::string validation_json(const DocumentResult& d) {
  Json_Object o;
  o.add_string("document", d.file);
  if (d.check) return o.add_string("result", "ok").line();
  return o.add_string("result", is_file_failure(d.check.error_kind()) ? "unreadable" : "failed")
      .add_string("message", d.check.error())
      .line();
}

// A missing file has no checksum, so file_crc32 becomes a bare null. That member goes through add,
// which takes finished JSON, and a real checksum therefore has to be quoted with json_string
// first.
std::string bank_json(const BankFileCheck& b) {
  return Json_Object()
      .add_string("file", b.file)
      .add_string("state", state_name(b.state))
      .add("file_crc32", b.state == BankState::Missing ? std::string("null") : json_string(crc_text(b.file_crc)))
      .add_string("compiled_crc32", crc_text(b.compiled_crc))
      .line();
}

std::string point_json(const PointLine& line) {
  return Json_Object()
      .add_string("direction", line.bacnet_fills ? "bacnet_to_snmp" : "snmp_to_bacnet")
      .add("meets_at", span_json(line.shared))
      .add("bacnet", bacnet_json(line.bacnet))
      .add("snmp", snmp_json(line.snmp))
      .line();
}

// The meeting holds positions in map.rows, not row numbers of a table, so the map passed must be
// the one the meeting was found in.
std::string own_side_json(const OwnSideMeeting& m, const ByteMap& map) {
  const MapRow& w = map.rows[m.writer];
  const MapRow& r = map.rows[m.reader];
  return Json_Object()
      .add("writer", row_ref(w.table, w.row).add_string("name", w.name).line())
      .add("reader", row_ref(r.table, r.row).add_string("name", r.name).line())
      .add("meets_at", span_json(m.shared))
      .line();
}

// A list member: one item a line, at the members' depth.
template <class Items, class F>
std::string list_json(const Items& items, F item_json) {
  // Items keep their order, and an empty list still yields an array member.
  std::vector<std::string> texts;
  for (const auto& item : items) texts.push_back(item_json(item));
  return json_array_block(texts, 2);
}

// The last checkout as `mosaicor-cli checkout --json` writes it; null when none has run.
std::string checkout_member(const ReportFacts& f) {
  if (!f.checkout) return "null";
  // Trailing newlines are cut so that the comma or brace after the embedded text follows it
  // directly.
  std::string sheet = checkout::checkout_json(*f.checkout);
  while (!sheet.empty() && sheet.back() == '\n') sheet.pop_back();
  return sheet;
}

}  // namespace

std::string report_json(const ReportFacts& f) {
  Json_Object settings;
  for (const SettingsGroup& g : f.settings) settings.add(g.key, settings_json(g));
  std::string map = byte_map_json(f.map);
  while (!map.empty() && map.back() == '\n') map.pop_back();

  // Members appear in the order they are added. The lambda reads the rows of f.map, while the
  // string moved into "byte_map" is the local text, so the move does not disturb it.
  std::string out = Json_Object()
                        .add_string("project", f.project_name)
                        .add_string("date", f.date)
                        .add_string("program_version", f.program_version)
                        .add_number("bank_type", f.bank_type)
                        .add("banks", list_json(f.banks, bank_json))
                        .add("settings", settings.block(2))
                        .add("points", list_json(f.points.lines, point_json))
                        .add("own_side", list_json(f.points.own_side,
                                                   [&](const OwnSideMeeting& m) { return own_side_json(m, f.map); }))
                        .add("byte_map", std::move(map))
                        .add("validation", list_json(f.validation, validation_json))
                        .add("checkout", checkout_member(f))
                        .add_string("checkout_problem", f.checkout_problem)
                        .block(0);
  out += '\n';
  return out;
}

}  // namespace mosaicor
