#pragma once
#include <array>
#include <cstdint>

#include "core/mapping/byte_map.h"

namespace mosaicor {

// The colour of each kind of byte on the map as 0xRRGGBB: the map window and the report
// paint with these, so a printed map reads like the one on screen.
std::uint32_t cover_rgb(ByteCover cover);
inline constexpr std::uint32_t kMapGridLineRgb = 0xC8C8C8;  // the gaps between the cells
inline constexpr std::uint32_t kMapLabelRgb = 0x707070;     // the byte numbers round the grid
inline constexpr int kMapColumns = 32;                      // bytes a line

// One line of the legend: a swatch of the cover's colour (with the white corner of a byte
// used in part when `corner`) and its meaning (a text of the table).
struct LegendEntry {
  ByteCover cover;
  bool corner;
  int text;
};
const std::array<LegendEntry, 7>& byte_map_legend();

}  // namespace mosaicor
