#pragma once
#include <vector>

#include "core/mapping/byte_map.h"

namespace mosaicor {

// Two rows of the same side that meet (a BACnet read row feeding a BACnet write row, an
// SNMP write row feeding an SNMP read row); indexes into ByteMap::rows. Each table counts
// its own positions, so imported read and write rows meet this way unless moved apart.
struct OwnSideMeeting {
  int writer = 0;
  int reader = 0;
  BitSpan shared;  // the bits both cover
};

// Every writer-reader pair of the same side once, in position order.
std::vector<OwnSideMeeting> own_side_meetings(const ByteMap& map);

// Every writer-reader pair (of either side) once, sorted by writer then reader.
std::vector<std::pair<int, int>> meeting_pairs(const ByteMap& map);

}  // namespace mosaicor
