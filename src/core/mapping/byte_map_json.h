#pragma once
#include <string>

#include "core/mapping/byte_map.h"

namespace mosaicor {

// The map as JSON for mosaicor-cli map --json: "ranges" in position order with their
// "writers" and "readers", then "conflicts", "orphan_reads", "unused_writes" and
// "past_end". A row is {"table", "row", "name", "begin_bit", "end_bit", "where"}; spans
// are array bits [begin_bit, end_bit) with their "where" text; each finding carries the
// "text" the listing and the map window show.
std::string byte_map_json(const ByteMap& map);

}  // namespace mosaicor
