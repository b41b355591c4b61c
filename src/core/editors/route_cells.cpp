#include "core/editors/route_cells.h"

#include <algorithm>

namespace mosaicor {

Route_Cells route_cells(const bacnet::Network_Address& route) {
  // Every text made whole or appended to, never assigned over: GCC 12 warns falsely (at -O3)
  // about a text copied into another one.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(route.mac[i])); };
  const std::size_t n = std::min<std::size_t>(route.mac.size(), 8);
  if (n == 1) return {std::to_string(route.network), std::string(1, '1'), std::to_string(byte(0))};
  if (n == 2 && (byte(0) != 0 || byte(1) != 0))  // the number form starts at 1
    return {std::to_string(route.network), std::string(1, '2'), std::to_string(byte(0) * 256 + byte(1))};
  std::string address;
  if (n == 6) {  // a BACnet/IP station: its address and port
    for (std::size_t i = 0; i < 4; ++i) {
      address += std::to_string(byte(i));
      address += i < 3 ? '.' : ':';
    }
    address += std::to_string(byte(4) * 256 + byte(5));
    return {std::to_string(route.network), std::string(1, '6'), address};
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) address += ',';
    address += std::to_string(byte(i));
  }
  std::string length(1, 'M');
  length += std::to_string(n);
  return {std::to_string(route.network), length, address};
}

}  // namespace mosaicor
