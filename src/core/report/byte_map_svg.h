#pragma once
#include <string>

#include "core/mapping/byte_map.h"
#include "core/mapping/byte_map_legend.h"

namespace mosaicor {

// The map as an inline SVG picture: 32 lines of 32 cells, byte 0 at the top left, each
// cell in the colour of its cover with the white corner of a byte used in part, the
// first byte of each line on the left. The same picture as the map window's grid.
std::string byte_map_svg(const ByteMap& map);

// A legend swatch: one cell of the given cover, with the corner mark when asked.
std::string legend_swatch_svg(const LegendEntry& entry);

// "#RRGGBB".
std::string css_colour(std::uint32_t rgb);

}  // namespace mosaicor
