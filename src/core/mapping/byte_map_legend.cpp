#include "mapping/byte_map_legend.h"

namespace mosaicor {

std::uint32_t cover_rgb(ByteCover cover) {
  switch (cover) {
    case ByteCover::Conflict: return 0xD62828;   // red
    case ByteCover::Orphan: return 0xF5A623;     // amber
    case ByteCover::BothSides: return 0x8E5CC2;  // purple: blue and red meet
    case ByteCover::BACnet: return 0x3C78D8;     // blue
    case ByteCover::SNMP: return 0x3AA65A;       // green
    case ByteCover::Free: break;
  }
  return 0xFBFBFB;
}

const std::array<LegendEntry, 7>& byte_map_legend() {
  static constexpr std::array<LegendEntry, 7> kLegend{{
      {ByteCover::BACnet, false, "Only BACnet rows"},
      {ByteCover::SNMP, false, "Only SNMP rows"},
      {ByteCover::BothSides, false, "Both sides: BACnet and SNMP rows meet"},
      {ByteCover::Conflict, false, "Conflict: two rows or more fill the same bits"},
      {ByteCover::Orphan, false, "Orphan read: read, but no row fills it"},
      {ByteCover::Free, false, "Free"},
      {ByteCover::BACnet, true, "White corner: only some bits of the byte are used"},
  }};
  return kLegend;
}

}  // namespace mosaicor
