/*
 * Puts the byte map into words: places of bits, row labels, findings, warnings, the full listing
 * and the tooltip of a byte. Places and labels are built by shared helpers that take the text
 * lookup as a parameter, so one set of rules serves both English and the loaded language. The
 * sentence of each finding is made in one helper, which the findings list and the warnings share.
 * The listing takes its findings from map_findings and sorts them into sections by kind.
 */
#include "core/mapping/byte_map_text.h"

#include <algorithm>

#include "core/mapping/own_side.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

using texts::tr_filled;
namespace own = texts::own;

// Fills a text of the table: texts::english_filled for what files hold, texts::tr_filled for
// what the engineer reads in the language loaded.
using Words = std::string (*)(int, std::initializer_list<std::string>);

// Picks the shortest wording that is exact; `end` is exclusive, hence the end - 1. Bits [16, 32)
// are bytes 2 to 3, [19, 22) are bits 3 to 5 of byte 2, and [12, 20) runs from byte 1 bit 4 to
// byte 2 bit 3. Whole bytes are tested first, so [16, 24) is named as a byte and not as eight
// bits.
std::string bits_place(int begin, int end, Words words) {
  const auto n = [](int v) { return std::to_string(v); };
  const int first_byte = begin / 8;
  const int last_byte = (end - 1) / 8;
  if (begin % 8 == 0 && end % 8 == 0) {
    return first_byte == last_byte ? words(own::kPlaceByte, {n(first_byte)})
                                   : words(own::kPlaceBytes, {n(first_byte), n(last_byte)});
  }
  if (first_byte == last_byte) {
    return end - begin == 1 ? words(own::kPlaceBit, {n(first_byte), n(begin % 8)})
                            : words(own::kPlaceBits, {n(first_byte), n(begin % 8), n((end - 1) % 8)});
  }
  return words(own::kPlaceBitToBit, {n(first_byte), n(begin % 8), n(last_byte), n((end - 1) % 8)});
}

int table_text(MapTable t) {
  switch (t) {
    case MapTable::Read: return own::kPlaceReadTable;
    case MapTable::Write: return own::kPlaceWriteTable;
    case MapTable::SnmpRead: return own::kPlaceSnmpReadTable;
    case MapTable::SnmpWrite: return own::kPlaceSnmpWriteTable;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new table is not handled.
  return own::kPlaceReadTable;
}

// The table's name is looked up with the same `words` as the sentence around it, so a label never
// mixes two languages.
std::string row_place(const MapRow& row, Words words) {
  std::string label = words(own::kPlaceRow, {words(table_text(row.table), {}), std::to_string(row.row)});
  if (!row.name.empty()) label += " \"" + row.name + "\"";
  return label;
}

std::string shown_bits(BitSpan s) { return bits_place(s.begin, s.end, tr_filled); }
std::string shown_row(const MapRow& row) { return row_place(row, tr_filled); }

// What goes before item k of a list: ", ", and the language's " and " before the last.
std::string separator(std::size_t k, std::size_t count) { return k + 1 == count ? texts::tr(own::kFindingAnd) : ", "; }

// `rows` holds indexes into map.rows, not row numbers of a table. Three labels are joined with a
// comma and then the "and" text, two with the "and" text alone.
std::string join_labels(const ByteMap& map, const std::vector<int>& rows) {
  std::string out;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k) out += separator(k, rows.size());
    out += shown_row(map.rows[rows[k]]);
  }
  return out;
}

std::string join_spans(const std::vector<BitSpan>& spans) {
  std::string out;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (k) out += separator(k, spans.size());
    out += shown_bits(spans[k]);
  }
  return out;
}

// Two writers and more than two have separate texts, because the wording depends on the number.
std::string conflict_text(const ByteMap& map, const MapRange& c) {
  return tr_filled(c.writers.size() == 2 ? own::kFindingConflictTwo : own::kFindingConflictMany,
                   {shown_bits(c.bits), join_labels(map, c.writers)});
}

std::string orphan_text(const ByteMap& map, const OrphanRead& o) {
  return tr_filled(own::kFindingOrphan, {shown_row(map.rows[o.reader]), join_spans(o.unfilled)});
}

std::string unused_text(const MapRow& row) {
  return tr_filled(own::kFindingUnused, {shown_row(row), shown_bits(row.bits)});
}

// Uses the span the row states, not row.bits, which is already cut to the array. A row of 16 bits
// from bit 8184 is shown as bytes 1023 to 1024, while its row.bits ends at 8192. The last value is
// the highest byte that exists, 1023.
std::string past_end_text(const MapRow& row) {
  return tr_filled(own::kFindingPastEnd, {shown_row(row), shown_bits({row.first_bit, row.first_bit + row.bit_count}),
                                          std::to_string(kSharedArrayBytes - 1)});
}

std::string own_side_text(const ByteMap& map, const OwnSideMeeting& m) {
  return tr_filled(own::kFindingOwnSide, {shown_row(map.rows[m.writer]), shown_bits(m.shared), shown_row(map.rows[m.reader])});
}

// The heading with its count is written even for no lines, as "Conflicts: 0"; a caller that wants
// an empty section left out must test for it first.
void add_section(std::string& out, const char* title, const std::vector<std::string>& lines) {
  out += std::string(title) + ": " + std::to_string(lines.size()) + "\n";
  for (const std::string& line : lines) out += "  " + line + "\n";
}

}  // namespace

std::string describe_bits(int begin, int end) { return bits_place(begin, end, texts::english_filled); }

std::string row_label(const MapRow& row) { return row_place(row, texts::english_filled); }

// Findings come grouped by kind, and inside a kind in the order of the map's own lists. Each
// carries its text, the indexes of the rows concerned and a span of bits.
std::vector<MapFinding> map_findings(const ByteMap& map) {
  std::vector<MapFinding> found;
  for (const MapRange& c : map.conflicts) found.push_back({FindingKind::Conflict, conflict_text(map, c), c.writers, c.bits});
  // The text names every unfilled stretch, but the finding's span is only the first. front() needs
  // `unfilled` to hold at least one, so an orphan read must not be recorded without a stretch.
  for (const OrphanRead& o : map.orphan_reads)
    found.push_back({FindingKind::OrphanRead, orphan_text(map, o), {o.reader}, o.unfilled.front()});
  for (int w : map.unused_writes)
    found.push_back({FindingKind::UnusedWrite, unused_text(map.rows[w]), {w}, map.rows[w].bits});
  // The span here is the part inside the array, and it is empty for a row that lies wholly past
  // the end; code using it must allow for that.
  for (int r : map.past_end) found.push_back({FindingKind::PastEnd, past_end_text(map.rows[r]), {r}, map.rows[r].bits});
  // The row fed by its own side opens first: that is the one to move.
  for (const OwnSideMeeting& m : own_side_meetings(map))
    found.push_back({FindingKind::OwnSide, own_side_text(map, m), {m.reader, m.writer}, m.shared});
  return found;
}

// Names the first row concerned and gives the number of all of them. With none the text is empty
// and `first` is left as it was, so the caller should test the text before using the index.
std::string past_end_warning(const ByteMap& map, int* first) {
  if (map.past_end.empty()) return {};
  if (first) *first = map.past_end.front();
  return tr_filled(own::kRowPastEnd, {shown_row(map.rows[map.past_end.front()]), std::to_string(map.past_end.size())});
}

std::vector<std::string> own_side_lines(const ByteMap& map) {
  std::vector<std::string> lines;
  for (const OwnSideMeeting& m : own_side_meetings(map)) lines.push_back(own_side_text(map, m));
  return lines;
}

// Like past_end_warning, it leaves `first` alone when there is nothing to warn of. The index given
// is the reader's, the same row that map_findings puts first for this kind.
std::string own_side_warning(const ByteMap& map, int* first) {
  const std::vector<OwnSideMeeting> meetings = own_side_meetings(map);
  if (meetings.empty()) return {};
  if (first) *first = meetings.front().reader;
  std::string text = texts::tr(own::kOwnSideWarning);
  // Limits the length of the message: at most kShownOwnSideLines meetings are spelled out, and the
  // rest are only counted in a closing line.
  const std::size_t shown = std::min<std::size_t>(meetings.size(), kShownOwnSideLines);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of a prefix inserted at -O3.
  for (std::size_t k = 0; k < shown; ++k) {
    text += '\n';
    text += own_side_text(map, meetings[k]);
  }
  if (meetings.size() > shown) {
    text += '\n';
    text += tr_filled(own::kOwnSideMore, {std::to_string(meetings.size() - shown)});
  }
  return text;
}

std::string byte_map_listing(const ByteMap& map) {
  std::vector<std::string> ranges;
  for (const MapRange& r : map.ranges) {
    // A range may have writers, readers or both; the semicolon appears only between the two parts.
    std::string line = describe_bits(r.bits) + ":";
    if (!r.writers.empty()) line += " filled by " + join_labels(map, r.writers);
    if (!r.writers.empty() && !r.readers.empty()) line += ";";
    if (!r.readers.empty()) line += " read by " + join_labels(map, r.readers);
    ranges.push_back(std::move(line));
  }
  // Indexed by the value of the kind, so every FindingKind must be below kFindingKinds. A new kind
  // also needs its own add_section call below, or its findings are collected and not printed.
  std::vector<std::string> by_kind[kFindingKinds];
  // The list is a temporary that lives until the loop ends, so the texts can be moved out of it.
  for (MapFinding& f : map_findings(map)) by_kind[static_cast<int>(f.kind)].push_back(std::move(f.text));

  std::string out;
  add_section(out, "Occupied ranges", ranges);
  add_section(out, "Conflicts", by_kind[static_cast<int>(FindingKind::Conflict)]);
  add_section(out, "Orphan reads", by_kind[static_cast<int>(FindingKind::OrphanRead)]);
  add_section(out, "Unused writes", by_kind[static_cast<int>(FindingKind::UnusedWrite)]);
  // Rows past the end are rare enough to be listed only when there are any.
  if (!map.past_end.empty()) add_section(out, "Past the end", by_kind[static_cast<int>(FindingKind::PastEnd)]);
  if (const auto& own_side = by_kind[static_cast<int>(FindingKind::OwnSide)]; !own_side.empty())
    add_section(out, "Own side", own_side);
  return out;
}

// Each row covering the byte goes to one of two lists, by whether it fills the array or reads from
// it. The place after a label is the row's whole span inside the array, not just its bits in this
// byte.
std::string byte_tooltip(const ByteMap& map, int byte) {
  std::string filled, read;
  for (int i : rows_at_byte(map, byte)) {
    const MapRow& row = map.rows[i];
    (row.fills() ? filled : read) += "\n  " + row_label(row) + " (" + describe_bits(row.bits) + ")";
  }
  std::string out = "Byte " + std::to_string(byte);
  // Only conflict, orphan and free add words to the first line; for the other covers the lists
  // below already say which rows are there.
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
