#include "editors/route_cells.h"

#include <algorithm>

namespace mosaicor {

Route_Cells route_cells(const bacnet::Network_Address& route) {
  Route_Cells c;
  c.network = std::to_string(route.network);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(route.mac[i])); };
  const std::size_t n = std::min<std::size_t>(route.mac.size(), 8);
  if (n == 1) {
    c.length = "1";
    c.address = std::to_string(byte(0));
    return c;
  }
  if (n == 2 && (byte(0) != 0 || byte(1) != 0)) {  // the number form starts at 1
    c.length = "2";
    c.address = std::to_string(byte(0) * 256 + byte(1));
    return c;
  }
  if (n == 6) {  // a BACnet/IP station: its address and port
    c.length = "6";
    // Appended piece by piece: GCC 12 warns falsely about a text put in front of another.
    for (std::size_t i = 0; i < 4; ++i) {
      c.address += std::to_string(byte(i));
      c.address += i < 3 ? '.' : ':';
    }
    c.address += std::to_string(byte(4) * 256 + byte(5));
    return c;
  }
  c.length = "M";
  c.length += std::to_string(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) c.address += ',';
    c.address += std::to_string(byte(i));
  }
  return c;
}

}  // namespace mosaicor
