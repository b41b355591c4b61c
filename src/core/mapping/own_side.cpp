/*
 * Finds the rows that meet on the map, a writer with each reader that shares a range with it, and
 * picks out the pairs of one side.
 */
#include "core/mapping/own_side.h"

#include <algorithm>

namespace mosaicor {

std::vector<std::pair<int, int>> meeting_pairs(const ByteMap& map) {
  std::vector<std::pair<int, int>> pairs;
  for (const MapRange& r : map.ranges)
    for (int w : r.writers)
      for (int rd : r.readers) pairs.emplace_back(w, rd);
  // Two rows can share several ranges, and unique drops only neighbours, so the pairs are sorted
  // first.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

std::vector<OwnSideMeeting> own_side_meetings(const ByteMap& map) {
  std::vector<OwnSideMeeting> meetings;
  for (const auto& [w, r] : meeting_pairs(map)) {
    const MapRow& writer = map.rows[w];
    const MapRow& reader = map.rows[r];
    if (is_bacnet_table(writer.table) != is_bacnet_table(reader.table)) continue;
    // The pair shares a range, so the overlap is not empty: 80 to 112 and 96 to 128 give 96 to
    // 112.
    meetings.push_back({w, r, {std::max(writer.bits.begin, reader.bits.begin), std::min(writer.bits.end, reader.bits.end)}});
  }
  std::stable_sort(meetings.begin(), meetings.end(),
                   [](const OwnSideMeeting& a, const OwnSideMeeting& b) { return a.shared.begin < b.shared.begin; });
  return meetings;
}

}  // namespace mosaicor
