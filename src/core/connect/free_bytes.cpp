/*
 * Finds room in the shared byte array for BACnet write rows that sit on bytes a read row fills,
 * and rewrites their Position cells. A map of the tables gives the used bits, a Free_Bytes pool is
 * built from it once, and each move takes its bytes from that pool. The resulting moves, and the
 * rows that found no room, are then turned into summary lines.
 */
#include "core/connect/free_bytes.h"

#include <algorithm>

#include "core/common/integer_text.h"
#include "core/editors/table_maps.h"
#include "core/mapping/map_rows.h"
#include "core/project/bacnet_access_document.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {

Free_Bytes::Free_Bytes(const ByteMap& map) {
  ArrayBits used;
  for (const MapRow& row : map.rows) used.set(row.bits);
  // One used bit is enough to rule out the whole byte.
  for (int b = 0; b < kSharedArrayBytes; ++b) free_[b] = used.byte(b) == 0;
}

int Free_Bytes::take(int count) {
  int run = 0;
  for (int b = 0; b < kSharedArrayBytes; ++b) {
    // A used byte restarts the run. With bytes 2, 4 and 5 free and a count of 2, the run reaches 2
    // at b = 5, so the start is 4.
    run = free_[b] ? run + 1 : 0;
    if (run == count) {
      const int start = b - count + 1;
      // The map is not rebuilt between moves, so marking the bytes here keeps the next row off
      // them.
      std::fill(free_ + start, free_ + b + 1, false);
      return start;
    }
  }
  return -1;
}

std::optional<Write_Row_Move> move_to_free_bytes(CellTable& write, const MapRow& m, int nbyte, Free_Bytes& free_bytes) {
  // An NByte of 0 still takes one byte; take() needs a count of at least 1, because a count of 0
  // would match at a used byte.
  const int bytes = std::max(nbyte, 1);
  const int to = free_bytes.take(bytes);
  if (to < 0) return std::nullopt;
  write.set_cell(m.row, write_col::Position, std::to_string(to));
  return Write_Row_Move{m.row, m.first_bit / 8, to, bytes};
}

namespace {

ArrayBits read_filled(const ByteMap& map) {
  ArrayBits filled;
  for (const MapRow& row : map.rows)
    if (row.table == MapTable::Read) filled.set(row.bits);
  return filled;
}

}  // namespace

std::vector<int> write_rows_on_read_bytes(const BACnetAccessTables& bacnet, const std::vector<int>& rows) {
  const ByteMap map = bacnet_tables_map(bacnet);
  const ArrayBits filled = read_filled(map);
  std::vector<int> on;
  for (const MapRow& row : map.rows)
    if (row.table == MapTable::Write && std::find(rows.begin(), rows.end(), row.row) != rows.end() &&
        filled.any_in(row.bits))
      on.push_back(row.row);
  return on;
}

Free_Byte_Placement place_on_free_bytes(BACnetAccessTables& bacnet, const SnmpTables* snmp, const std::vector<int>& rows) {
  const ByteMap map = snmp ? tables_map(bacnet, *snmp) : bacnet_tables_map(bacnet);
  // Built before any move, so bytes a moved row leaves are not offered to later rows.
  Free_Bytes free_bytes(map);
  const std::vector<int> on = write_rows_on_read_bytes(bacnet, rows);
  Free_Byte_Placement placed;
  for (const MapRow& row : map.rows) {
    if (row.table != MapTable::Write || std::find(on.begin(), on.end(), row.row) == on.end()) continue;
    const int nbyte = read_integer_or(bacnet.write.cell(row.row, write_col::NByte), 0);
    if (const auto move = move_to_free_bytes(bacnet.write, row, nbyte, free_bytes)) placed.moves.push_back(*move);
    else placed.no_room.push_back(row.row);
  }
  return placed;
}

std::string move_line(const Write_Row_Move& m) {
  return texts::tr_filled(texts::own::kConnectMoved, {std::to_string(m.row), std::to_string(m.from),
                                                      std::to_string(m.to), std::to_string(m.bytes)}) + "\n";
}

std::string placement_notice(const Free_Byte_Placement& placed) {
  std::string text;
  for (const Write_Row_Move& m : placed.moves) text += move_line(m);
  if (!placed.no_room.empty())
    text += texts::tr_filled(texts::own::kImportNoFreeBytes, {std::to_string(placed.no_room.size())}) + "\n";
  return text;
}

}  // namespace mosaicor
