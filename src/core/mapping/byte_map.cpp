/*
 * Works out which rows fill and read the bits of the shared array, and derives conflicts, unfilled
 * reads and unused writes from that. compute_byte_map first marks the rows in the bit sets, then
 * sweeps the row edges for stretches with an unchanging set of rows, and last judges each row
 * against the completed sets. byte_state and rows_at_byte only query the finished map.
 */
#include "core/mapping/byte_map.h"

#include <algorithm>

namespace mosaicor {
namespace {

struct Edge {
  int bit;
  int row;
  bool start;
};

// One sweep over the row edges: between two neighbouring edges the covering rows do not
// change, so every stretch comes out once with its rows.
std::vector<MapRange> covered_ranges(const std::vector<MapRow>& rows) {
  std::vector<Edge> edges;
  edges.reserve(rows.size() * 2);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[i].bits.empty()) continue;
    edges.push_back({rows[i].bits.begin, i, true});
    edges.push_back({rows[i].bits.end, i, false});
  }
  // Edges on the same bit may come in any order: empty spans were skipped, so a row's start lies
  // on an earlier bit than its end and the erase below finds the row.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.bit < b.bit; });

  std::vector<MapRange> ranges;
  std::vector<int> active;  // kept in row order
  int from = 0;
  for (std::size_t e = 0; e < edges.size();) {
    const int bit = edges[e].bit;
    // Closes the stretch before this bit with the rows active so far, before the edges here change
    // them. Row 0 at [0, 16) and row 1 at [8, 24) give [0, 8) with row 0, [8, 16) with both and
    // [16, 24) with row 1.
    if (!active.empty() && from < bit) {
      MapRange& r = ranges.emplace_back();
      r.bits = {from, bit};
      for (int i : active) (rows[i].fills() ? r.writers : r.readers).push_back(i);
    }
    for (; e < edges.size() && edges[e].bit == bit; ++e) {
      const auto at = std::lower_bound(active.begin(), active.end(), edges[e].row);
      if (edges[e].start) active.insert(at, edges[e].row);
      else active.erase(at);
    }
    from = bit;
  }
  return ranges;
}

}  // namespace

const char* map_table_name(MapTable t) {
  switch (t) {
    case MapTable::Read: return "Read";
    case MapTable::Write: return "Write";
    case MapTable::SnmpRead: return "SNMP Read";
    case MapTable::SnmpWrite: return "SNMP Write";
  }
  return "";
}

bool fills_array(MapTable t) { return t == MapTable::Read || t == MapTable::SnmpWrite; }
bool is_bacnet_table(MapTable t) { return t == MapTable::Read || t == MapTable::Write; }

ByteMap compute_byte_map(std::vector<MapRow> rows) {
  ByteMap map;
  map.rows = std::move(rows);
  for (int i = 0; i < static_cast<int>(map.rows.size()); ++i) {
    const MapRow& row = map.rows[i];
    (is_bacnet_table(row.table) ? map.bacnet : map.snmp).set(row.bits);
    (row.fills() ? map.filled : map.read).set(row.bits);
    if (row.past_end()) map.past_end.push_back(i);
  }

  map.ranges = covered_ranges(map.rows);
  for (const MapRange& r : map.ranges) {
    if (r.writers.size() < 2) continue;
    map.conflicts.push_back(r);
    map.conflict.set(r.bits);
  }

  // Needs the complete read and filled sets, so it cannot be merged into the first loop: a later
  // row may read what an earlier one fills.
  for (int i = 0; i < static_cast<int>(map.rows.size()); ++i) {
    const MapRow& row = map.rows[i];
    if (row.bits.empty()) continue;
    if (row.fills()) {
      if (!map.read.any_in(row.bits)) map.unused_writes.push_back(i);
    } else if (std::vector<BitSpan> gaps = map.filled.clear_runs(row.bits); !gaps.empty()) {
      map.orphan_reads.push_back({i, std::move(gaps)});
    }
  }
  return map;
}

ByteState byte_state(const ByteMap& map, int byte) {
  const std::uint8_t bacnet = map.bacnet.byte(byte);
  const std::uint8_t snmp = map.snmp.byte(byte);
  ByteState s;
  s.partial = (bacnet | snmp) != 0 && (bacnet | snmp) != 0xFF;
  // The order of the tests makes the most urgent state win. Bits read but not filled make an
  // orphan: read 0x0F with filled 0x03 leaves 0x0C.
  if (map.conflict.byte(byte)) s.cover = ByteCover::Conflict;
  else if (map.read.byte(byte) & ~map.filled.byte(byte) & 0xFF) s.cover = ByteCover::Orphan;
  else if (bacnet && snmp) s.cover = ByteCover::BothSides;
  else if (bacnet) s.cover = ByteCover::BACnet;
  else if (snmp) s.cover = ByteCover::SNMP;
  return s;
}

std::vector<int> rows_at_byte(const ByteMap& map, int byte) {
  const BitSpan span{byte * 8, byte * 8 + 8};
  std::vector<int> found;
  for (int i = 0; i < static_cast<int>(map.rows.size()); ++i)
    if (map.rows[i].bits.overlaps(span)) found.push_back(i);
  return found;
}

}  // namespace mosaicor
