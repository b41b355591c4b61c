#include "mapping/byte_map_json.h"

#include <initializer_list>
#include <string_view>

#include "compiler/json_text.h"
#include "mapping/byte_map_text.h"

namespace mosaicor {
namespace {

// Appends the pieces in order. Objects are built this way rather than as "{" + text: GCC 12
// inlines that prefix insert and warns of an overlap that cannot happen (-Wrestrict).
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view p : pieces) out += p;
  return out;
}

std::string span_fields(BitSpan s) {
  return "\"begin_bit\": " + std::to_string(s.begin) + ", \"end_bit\": " + std::to_string(s.end) +
         ", \"where\": " + (s.empty() ? std::string("\"\"") : json_string(describe_bits(s)));
}

std::string row_json(const MapRow& row) {
  return std::string("{\"table\": ") + json_string(map_table_name(row.table)) + ", \"row\": " +
         std::to_string(row.row) + ", \"name\": " + json_string(row.name) + ", " + span_fields(row.bits) + "}";
}

std::string rows_json(const ByteMap& map, const std::vector<int>& rows) {
  std::string out = "[";
  for (std::size_t k = 0; k < rows.size(); ++k) out += (k ? ", " : "") + row_json(map.rows[rows[k]]);
  return out + "]";
}

// A member holding one object per line.
void add_list(std::string& out, const char* name, const std::vector<std::string>& items, bool last = false) {
  out += std::string("  \"") + name + "\": [";
  for (std::size_t k = 0; k < items.size(); ++k) out += (k ? ",\n    " : "\n    ") + items[k];
  out += items.empty() ? "]" : "\n  ]";
  out += last ? "\n" : ",\n";
}

}  // namespace

std::string byte_map_json(const ByteMap& map) {
  // The finding texts of each kind, in the order of the map's lists.
  std::vector<std::string> texts[4];
  for (MapFinding& f : map_findings(map)) texts[static_cast<int>(f.kind)].push_back(json_string(f.text));
  const auto& conflict_texts = texts[static_cast<int>(FindingKind::Conflict)];
  const auto& orphan_texts = texts[static_cast<int>(FindingKind::OrphanRead)];
  const auto& unused_texts = texts[static_cast<int>(FindingKind::UnusedWrite)];
  const auto& past_end_texts = texts[static_cast<int>(FindingKind::PastEnd)];

  std::vector<std::string> ranges, conflicts, orphans, unused, past_end;
  for (const MapRange& r : map.ranges)
    ranges.push_back(joined({"{", span_fields(r.bits), ", \"writers\": ", rows_json(map, r.writers),
                             ", \"readers\": ", rows_json(map, r.readers), "}"}));
  for (std::size_t k = 0; k < map.conflicts.size(); ++k)
    conflicts.push_back(joined({"{", span_fields(map.conflicts[k].bits), ", \"writers\": ",
                                rows_json(map, map.conflicts[k].writers), ", \"text\": ", conflict_texts[k], "}"}));
  for (std::size_t k = 0; k < map.orphan_reads.size(); ++k) {
    const OrphanRead& o = map.orphan_reads[k];
    std::string gaps;
    for (std::size_t g = 0; g < o.unfilled.size(); ++g) gaps += joined({g ? ", {" : "{", span_fields(o.unfilled[g]), "}"});
    orphans.push_back(joined({"{\"reader\": ", row_json(map.rows[o.reader]), ", \"unfilled\": [", gaps,
                              "], \"text\": ", orphan_texts[k], "}"}));
  }
  for (std::size_t k = 0; k < map.unused_writes.size(); ++k)
    unused.push_back(joined({"{\"writer\": ", row_json(map.rows[map.unused_writes[k]]), ", \"text\": ",
                             unused_texts[k], "}"}));
  for (std::size_t k = 0; k < map.past_end.size(); ++k) {
    const MapRow& row = map.rows[map.past_end[k]];
    past_end.push_back(joined({"{\"row\": ", row_json(row), ", \"first_bit\": ", std::to_string(row.first_bit),
                               ", \"bit_count\": ", std::to_string(row.bit_count), ", \"text\": ", past_end_texts[k],
                               "}"}));
  }

  std::string out = "{\n";
  add_list(out, "ranges", ranges);
  add_list(out, "conflicts", conflicts);
  add_list(out, "orphan_reads", orphans);
  add_list(out, "unused_writes", unused);
  add_list(out, "past_end", past_end, true);
  return out + "}\n";
}

}  // namespace mosaicor
