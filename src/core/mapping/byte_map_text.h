#pragma once
#include <string>
#include <vector>

#include "core/mapping/byte_map.h"

namespace mosaicor {

// Where a stretch of bits lies, in the engineer's terms: "byte 10", "bytes 10-13",
// "byte 4 bit 3", "byte 4 bits 0-3", "byte 4 bit 4 to byte 5 bit 3".
std::string describe_bits(int begin, int end);
inline std::string describe_bits(BitSpan s) { return describe_bits(s.begin, s.end); }

// A row as the validation messages name it, with its name when it has one:
// Read row 3 "Boiler temperature".
std::string row_label(const MapRow& row);

// OwnSide: a writer and a reader of the same side meet (a BACnet read row feeds a BACnet
// write row): allowed, but after an import usually an accident of the positions.
enum class FindingKind { Conflict, OrphanRead, UnusedWrite, PastEnd, OwnSide };
inline constexpr int kFindingKinds = 5;

// One line of the findings, the same for mosaicor-cli map and the map window.
struct MapFinding {
  FindingKind kind = FindingKind::Conflict;
  std::string text;
  std::vector<int> rows;  // rows it names (indexes into ByteMap::rows), the first to open
  BitSpan bits;           // where it lies on the map
};

// Conflicts, orphan reads, unused writes, rows past the end, own-side meetings; each in
// position order. The lines follow the language loaded.
std::vector<MapFinding> map_findings(const ByteMap& map);

// The warning for rows that run past byte 1023, shown on OK and by mosaicor-cli validate:
// names the first such row (its index into map.rows in `first`) and counts them all; an
// empty text when there is none.
std::string past_end_warning(const ByteMap& map, int* first = nullptr);

// Rows of one side that meet (own_side_meetings): one finding line each, naming both rows,
// for mosaicor-cli validate and the report's Validation section.
std::vector<std::string> own_side_lines(const ByteMap& map);
// The warning shown on OK for them: what such a meeting does, then the lines (the first
// kShownOwnSideLines, then how many more); the reading row of the first in `first`. Empty
// when rows of one side do not meet.
inline constexpr int kShownOwnSideLines = 10;
std::string own_side_warning(const ByteMap& map, int* first = nullptr);

// The listing of mosaicor-cli map: occupied ranges in position order with their writers
// and readers, then the findings by kind.
std::string byte_map_listing(const ByteMap& map);

// What the map window shows over a byte: the byte, its rows with their spans, its state.
std::string byte_tooltip(const ByteMap& map, int byte);

}  // namespace mosaicor
