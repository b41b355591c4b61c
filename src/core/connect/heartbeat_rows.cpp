/*
 * Ties heartbeat rows to the connect step: parses their list, connects them along with the chosen
 * rows, and then looks up the SNMP read row that serves each one. The lookup works on the tables
 * as they stand, so it has to run after connecting, or a row without an SNMP read row makes it
 * fail.
 */
#include "core/connect/heartbeat_rows.h"

#include <algorithm>

#include "core/common/strings.h"
#include "core/editors/table_maps.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {

Status parse_heartbeat_rows(std::string_view text, Connect_Options& options) {
  options.heartbeat_rows.clear();
  if (is_blank(text)) return {};
  // Parsed into a separate object so that the row choice already in `options` stays untouched.
  Connect_Options named;
  if (Status s = parse_connect_rows(text, named); !s) return s;
  if (!named.write_rows.empty())
    return Status::failure("a heartbeat is a read row (r5), not a write row", Error_Kind::Refused);
  options.heartbeat_rows = std::move(named.read_rows);
  return {};
}

Connect_Outcome Connect_With_Heartbeats(BACnetAccessTables& bacnet, SnmpTables& snmp, const Connect_Options& options) {
  const auto in = [](const std::vector<int>& rows, int row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
  Connect_Options chosen = options;
  // With all_rows the row lists need no additions; otherwise a heartbeat row is added once, even
  // if it was also chosen.
  if (!chosen.all_rows)
    for (int r : options.heartbeat_rows)
      if (!in(chosen.read_rows, r)) chosen.read_rows.push_back(r);
  Connect_Outcome outcome = Connect_To_SNMP(bacnet, snmp, chosen);
  // A row the user also listed keeps its entry. With read_rows 3 and heartbeats 3 and 5, both
  // already connected, row 3 stays in `left` and row 5 is dropped.
  std::erase_if(outcome.left, [&](const Row_Not_Connected& l) {
    return l.table == MapTable::Read && l.why == Not_Connected::Already_Connected && in(options.heartbeat_rows, l.row) &&
           (options.all_rows || !in(options.read_rows, l.row));
  });
  return outcome;
}

Result<std::vector<Heartbeat_Row>> heartbeat_rows(const BACnetAccessTables& bacnet, const SnmpTables& snmp,
                                                  const std::vector<int>& rows) {
  using R = Result<std::vector<Heartbeat_Row>>;
  const ByteMap map = tables_map(bacnet, snmp);
  std::vector<Heartbeat_Row> out;
  for (int r : rows) {
    const auto read = std::find_if(map.rows.begin(), map.rows.end(),
                                   [&](const MapRow& m) { return m.table == MapTable::Read && m.row == r; });
    // The first row that fails ends the lookup, and no partial list is returned.
    if (read == map.rows.end())
      return R::failure(texts::tr_filled(texts::own::kHeartbeatNotARow, {std::to_string(r)}), Error_Kind::Refused);
    const MapRow* serving = nullptr;
    for (const MapRow& m : map.rows) {
      if (m.table != MapTable::SnmpRead || m.bits.empty() || !m.bits.overlaps(read->bits)) continue;
      // An exact match wins even after a partial one. For a row on bytes 4-5, an SNMP row on 4-7
      // is only kept until one on exactly 4-5 turns up.
      if (m.bits == read->bits) {
        serving = &m;
        break;
      }
      if (!serving) serving = &m;
    }
    if (!serving)
      return R::failure(texts::tr_filled(texts::own::kHeartbeatNotRead, {std::to_string(r)}), Error_Kind::Refused);
    out.push_back({r, std::string(trim(bacnet.read.cell(r, read_col::Address))), std::string(trim(serving->name))});
  }
  return out;
}

std::string heartbeat_summary(const std::vector<Heartbeat_Row>& heartbeats) {
  std::string text;
  for (const Heartbeat_Row& h : heartbeats)
    text += texts::tr_filled(texts::own::kHeartbeatMarked, {std::to_string(h.row), h.device, h.name}) + "\n";
  return text;
}

}  // namespace mosaicor
