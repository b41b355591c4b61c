#include "mapping/byte_map_text.h"

namespace mosaicor {
namespace {

std::string join_labels(const ByteMap& map, const std::vector<int>& rows) {
  std::string out;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k) out += k + 1 == rows.size() ? " and " : ", ";
    out += row_label(map.rows[rows[k]]);
  }
  return out;
}

std::string join_spans(const std::vector<BitSpan>& spans) {
  std::string out;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (k) out += k + 1 == spans.size() ? " and " : ", ";
    out += describe_bits(spans[k]);
  }
  return out;
}

std::string conflict_text(const ByteMap& map, const MapRange& c) {
  return "Conflict at " + describe_bits(c.bits) + ": " + join_labels(map, c.writers) +
         (c.writers.size() == 2 ? " both" : " all") + " fill it";
}

std::string orphan_text(const ByteMap& map, const OrphanRead& o) {
  return "Orphan read: " + row_label(map.rows[o.reader]) + " reads " + join_spans(o.unfilled) +
         ", which no row fills";
}

std::string unused_text(const MapRow& row) {
  return "Unused write: " + row_label(row) + " fills " + describe_bits(row.bits) + ", which no row reads";
}

std::string past_end_text(const MapRow& row) {
  return "Past the end: " + row_label(row) + " covers " +
         describe_bits(row.first_bit, row.first_bit + row.bit_count) + "; the array ends at byte " +
         std::to_string(kSharedArrayBytes - 1);
}

void add_section(std::string& out, const char* title, const std::vector<std::string>& lines) {
  out += std::string(title) + ": " + std::to_string(lines.size()) + "\n";
  for (const std::string& line : lines) out += "  " + line + "\n";
}

}  // namespace

std::string describe_bits(int begin, int end) {
  const int first_byte = begin / 8;
  const int last_byte = (end - 1) / 8;
  if (begin % 8 == 0 && end % 8 == 0) {
    return first_byte == last_byte ? "byte " + std::to_string(first_byte)
                                   : "bytes " + std::to_string(first_byte) + "-" + std::to_string(last_byte);
  }
  if (first_byte == last_byte) {
    const std::string byte = "byte " + std::to_string(first_byte);
    return end - begin == 1 ? byte + " bit " + std::to_string(begin % 8)
                            : byte + " bits " + std::to_string(begin % 8) + "-" + std::to_string((end - 1) % 8);
  }
  return "byte " + std::to_string(first_byte) + " bit " + std::to_string(begin % 8) + " to byte " +
         std::to_string(last_byte) + " bit " + std::to_string((end - 1) % 8);
}

std::string row_label(const MapRow& row) {
  std::string label = std::string(map_table_name(row.table)) + " row " + std::to_string(row.row);
  if (!row.name.empty()) label += " \"" + row.name + "\"";
  return label;
}

std::vector<MapFinding> map_findings(const ByteMap& map) {
  std::vector<MapFinding> found;
  for (const MapRange& c : map.conflicts) found.push_back({FindingKind::Conflict, conflict_text(map, c), c.writers, c.bits});
  for (const OrphanRead& o : map.orphan_reads)
    found.push_back({FindingKind::OrphanRead, orphan_text(map, o), {o.reader}, o.unfilled.front()});
  for (int w : map.unused_writes)
    found.push_back({FindingKind::UnusedWrite, unused_text(map.rows[w]), {w}, map.rows[w].bits});
  for (int r : map.past_end) found.push_back({FindingKind::PastEnd, past_end_text(map.rows[r]), {r}, map.rows[r].bits});
  return found;
}

std::string byte_map_listing(const ByteMap& map) {
  std::vector<std::string> ranges;
  for (const MapRange& r : map.ranges) {
    std::string line = describe_bits(r.bits) + ":";
    if (!r.writers.empty()) line += " filled by " + join_labels(map, r.writers);
    if (!r.writers.empty() && !r.readers.empty()) line += ";";
    if (!r.readers.empty()) line += " read by " + join_labels(map, r.readers);
    ranges.push_back(std::move(line));
  }
  std::vector<std::string> by_kind[4];
  for (MapFinding& f : map_findings(map)) by_kind[static_cast<int>(f.kind)].push_back(std::move(f.text));

  std::string out;
  add_section(out, "Occupied ranges", ranges);
  add_section(out, "Conflicts", by_kind[static_cast<int>(FindingKind::Conflict)]);
  add_section(out, "Orphan reads", by_kind[static_cast<int>(FindingKind::OrphanRead)]);
  add_section(out, "Unused writes", by_kind[static_cast<int>(FindingKind::UnusedWrite)]);
  // Rows past the end are rare enough to be listed only when there are any.
  if (!map.past_end.empty()) add_section(out, "Past the end", by_kind[static_cast<int>(FindingKind::PastEnd)]);
  return out;
}

std::string byte_tooltip(const ByteMap& map, int byte) {
  std::string filled, read;
  for (int i : rows_at_byte(map, byte)) {
    const MapRow& row = map.rows[i];
    (row.fills() ? filled : read) += "\n  " + row_label(row) + " (" + describe_bits(row.bits) + ")";
  }
  std::string out = "Byte " + std::to_string(byte);
  switch (byte_state(map, byte).cover) {
    case ByteCover::Conflict: out += ": conflict, two rows or more fill the same bits"; break;
    case ByteCover::Orphan: out += ": orphan read, bits read that no row fills"; break;
    case ByteCover::Free: out += ": free"; break;
    default: break;
  }
  if (!filled.empty()) out += "\nFilled by:" + filled;
  if (!read.empty()) out += "\nRead by:" + read;
  return out;
}

}  // namespace mosaicor
