/*
 * Gives the map its colours and the fixed legend that explains them.
 */
#include "core/mapping/byte_map_legend.h"

#include "core/texts/own_texts.h"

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
  // Free leaves the switch and gets this near-white, as does a value outside the enum.
  return 0xFBFBFB;
}

const std::array<LegendEntry, 7>& byte_map_legend() {
  namespace own = texts::own;
  // Seven entries for six covers: the last repeats the BACnet colour with the corner set, to
  // explain bytes used in part. Static storage keeps the returned reference valid after the call.
  static constexpr std::array<LegendEntry, 7> kLegend{{
      {ByteCover::BACnet, false, own::kLegendBACnet},
      {ByteCover::SNMP, false, own::kLegendSNMP},
      {ByteCover::BothSides, false, own::kLegendBothSides},
      {ByteCover::Conflict, false, own::kLegendConflict},
      {ByteCover::Orphan, false, own::kLegendOrphan},
      {ByteCover::Free, false, own::kLegendFree},
      {ByteCover::BACnet, true, own::kLegendPartial},
  }};
  return kLegend;
}

}  // namespace mosaicor
