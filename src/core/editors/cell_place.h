#pragma once

namespace mosaicor {

// A cell of one of a window's two tables: table 0 (read) or 1 (write), data row and column
// from 1; row 0 when there is no cell to name.
struct CellPlace {
  int table = 0;
  int row = 0;
  int col = 0;
};

}  // namespace mosaicor
