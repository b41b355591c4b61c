#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/connect/connect_rows.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/snmp_tables.h"
#include "core/mapping/bit_array.h"
#include "core/mapping/byte_map.h"

namespace mosaicor {

// Whole free bytes of the shared array, taken first fit: where Connect and the imports move
// BACnet write rows that sit on bytes a read row fills.
class Free_Bytes {
 public:
  // The bytes no row of `map` fills or reads.
  explicit Free_Bytes(const ByteMap& map);
  // The first position with `count` free bytes in a row, taken; -1 when there is none.
  int take(int count);

 private:
  bool free_[kSharedArrayBytes];
};

// Moves write row `row` (its map row `m`, NByte `nbyte`) to the first free bytes that hold
// it: its Position cell changes; nothing when no free bytes hold it.
std::optional<Write_Row_Move> move_to_free_bytes(CellTable& write, const MapRow& m, int nbyte, Free_Bytes& free_bytes);

// The write rows among `rows` (from 1) that sit on bytes a BACnet read row fills: each would
// send its device the value a read row read from another device.
std::vector<int> write_rows_on_read_bytes(const BACnetAccessTables& bacnet, const std::vector<int>& rows);

struct Free_Byte_Placement {
  std::vector<Write_Row_Move> moves;
  std::vector<int> no_room;  // rows left where they were: no free bytes hold them
};
// Moves those rows to free bytes: bytes no row of the BACnet tables or of `snmp` (when
// given) uses, first fit in row order.
Free_Byte_Placement place_on_free_bytes(BACnetAccessTables& bacnet, const SnmpTables* snmp, const std::vector<int>& rows);
// A write row's move as the summaries say it, ending in a line break.
std::string move_line(const Write_Row_Move& m);
// What the placement did, one line a move and one for the rows that stayed, each ending in a
// line break; empty when nothing was to be placed.
std::string placement_notice(const Free_Byte_Placement& placed);

}  // namespace mosaicor
