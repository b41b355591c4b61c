#include "core/connect/heartbeat_rows.h"

#include <algorithm>

#include "core/common/strings.h"
#include "core/editors/table_maps.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {

Result<std::vector<Heartbeat_Row>> heartbeat_rows(const BACnetAccessTables& bacnet, const SnmpTables& snmp,
                                                  const std::vector<int>& rows) {
  using R = Result<std::vector<Heartbeat_Row>>;
  const ByteMap map = tables_map(bacnet, snmp);
  std::vector<Heartbeat_Row> out;
  for (int r : rows) {
    const auto read = std::find_if(map.rows.begin(), map.rows.end(),
                                   [&](const MapRow& m) { return m.table == MapTable::Read && m.row == r; });
    if (read == map.rows.end())
      return R::failure(texts::tr_filled(texts::own::kHeartbeatNotARow, {std::to_string(r)}), Error_Kind::Refused);
    const MapRow* serving = nullptr;
    for (const MapRow& m : map.rows) {
      if (m.table != MapTable::SnmpRead || m.bits.empty() || !m.bits.overlaps(read->bits)) continue;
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

}  // namespace mosaicor
