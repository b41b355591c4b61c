/*
 * Turns a computed byte map into one JSON object whose members are arrays: the occupied ranges
 * first, then the findings by kind. Small helpers write a span and a row, and the larger items are
 * built from them. The wording of a finding is not made here: map_findings gives the texts, and
 * each is matched by position to its entry in the map's own list. So the two must keep the same
 * order and the same number of entries.
 */
#include "core/mapping/byte_map_json.h"

#include "core/common/json_writer.h"
#include "core/mapping/byte_map_text.h"

namespace mosaicor {
namespace {

// The members that place a span of bits: where it begins and ends and the words for it.
Json_Object& add_span(Json_Object& o, BitSpan s) {
  // An empty span gets an empty text, because describe_bits takes the last bit as end - 1: a span
  // {8192, 8192} would read as bytes 1024-1023. The object is returned so that calls can be
  // chained.
  return o.add_number("begin_bit", s.begin)
      .add_number("end_bit", s.end)
      .add_string("where", s.empty() ? std::string() : describe_bits(s));
}

std::string row_json(const MapRow& row) {
  Json_Object o;
  o.add_string("table", map_table_name(row.table)).add_number("row", row.row).add_string("name", row.name);
  return add_span(o, row.bits).line();
}

std::string rows_json(const ByteMap& map, const std::vector<int>& rows) {
  std::vector<std::string> items;
  for (const int r : rows) items.push_back(row_json(map.rows[r]));
  return json_array_line(items);
}

}  // namespace

std::string byte_map_json(const ByteMap& map) {
  // The finding texts of each kind, in the order of the map's lists.
  std::vector<std::string> texts[kFindingKinds];
  // The texts are turned into JSON strings here, so they are added later with add, like the nested
  // rows, and not with add_string.
  for (MapFinding& f : map_findings(map)) texts[static_cast<int>(f.kind)].push_back(json_string(f.text));
  const auto& conflict_texts = texts[static_cast<int>(FindingKind::Conflict)];
  const auto& orphan_texts = texts[static_cast<int>(FindingKind::OrphanRead)];
  const auto& unused_texts = texts[static_cast<int>(FindingKind::UnusedWrite)];
  const auto& past_end_texts = texts[static_cast<int>(FindingKind::PastEnd)];

  std::vector<std::string> ranges, conflicts, orphans, unused, past_end;
  for (const MapRange& r : map.ranges) {
    Json_Object o;
    add_span(o, r.bits).add("writers", rows_json(map, r.writers)).add("readers", rows_json(map, r.readers));
    ranges.push_back(o.line());
  }
  for (std::size_t k = 0; k < map.conflicts.size(); ++k) {
    Json_Object o;
    add_span(o, map.conflicts[k].bits).add("writers", rows_json(map, map.conflicts[k].writers)).add("text", conflict_texts[k]);
    conflicts.push_back(o.line());
  }
  for (std::size_t k = 0; k < map.orphan_reads.size(); ++k) {
    const OrphanRead& read = map.orphan_reads[k];
    std::vector<std::string> gaps;
    for (const BitSpan& gap : read.unfilled) {
      Json_Object g;
      gaps.push_back(add_span(g, gap).line());
    }
    Json_Object o;
    o.add("reader", row_json(map.rows[read.reader])).add("unfilled", json_array_line(gaps)).add("text", orphan_texts[k]);
    orphans.push_back(o.line());
  }
  for (std::size_t k = 0; k < map.unused_writes.size(); ++k) {
    Json_Object o;
    o.add("writer", row_json(map.rows[map.unused_writes[k]])).add("text", unused_texts[k]);
    unused.push_back(o.line());
  }
  for (std::size_t k = 0; k < map.past_end.size(); ++k) {
    const MapRow& row = map.rows[map.past_end[k]];
    Json_Object o;
    // row.bits is clipped to the array, so the unclipped start and length are given too; they show
    // how far the row runs over.
    o.add("row", row_json(row))
        .add_number("first_bit", row.first_bit)
        .add_number("bit_count", row.bit_count)
        .add("text", past_end_texts[k]);
    past_end.push_back(o.line());
  }

  Json_Object top;
  top.add("ranges", json_array_block(ranges, 2))
      .add("conflicts", json_array_block(conflicts, 2))
      .add("orphan_reads", json_array_block(orphans, 2))
      .add("unused_writes", json_array_block(unused, 2))
      .add("past_end", json_array_block(past_end, 2));
  return top.block(0) + "\n";
}

}  // namespace mosaicor
