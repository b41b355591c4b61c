#pragma once
// A routed device's network and MAC as a table row's destination cells (En Dest, D Net,
// D Len, D Add), written the way the tables write them by hand, so that the row validates,
// compiles and reads back (row_read, the twin's row_device) to the same address.
#include <string>

#include "core/bacnet/npdu.h"

namespace mosaicor {

struct Route_Cells {
  std::string network;  // D Net
  std::string length;   // D Len: "1", "2", "6" or "M1".."M8"
  std::string address;  // D Add: a byte, a 16-bit number, "a.b.c.d:port" or "b1,b2,..."
};

// The cells of a route with a MAC of one to eight bytes (a longer MAC keeps its first eight).
Route_Cells route_cells(const bacnet::Network_Address& route);

}  // namespace mosaicor
