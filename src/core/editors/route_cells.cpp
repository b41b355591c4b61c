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
    c.address = std::to_string(byte(0)) + "." + std::to_string(byte(1)) + "." + std::to_string(byte(2)) + "." +
                std::to_string(byte(3)) + ":" + std::to_string(byte(4) * 256 + byte(5));
    return c;
  }
  c.length = "M" + std::to_string(n);
  for (std::size_t i = 0; i < n; ++i) c.address += (i ? "," : "") + std::to_string(byte(i));
  return c;
}

}  // namespace mosaicor
