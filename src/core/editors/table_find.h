#pragma once
#include <string_view>
#include <vector>

#include "core/editors/cell_table.h"

namespace mosaicor {

// Find and filter over a table's cells: a cell matches when its text holds `text`, letter
// case aside (ASCII letters); an empty text matches no cell. `columns` are the columns
// looked at (the shown ones), in order.
bool cell_matches(std::string_view cell, std::string_view text);
bool row_matches(const CellTable& table, int row, std::string_view text, const std::vector<int>& columns);

struct Found_Cell {
  int row = 0;  // 0: no cell matches
  int col = 0;
};
// The first matching cell after (row, col), row by row over `columns`, from the top again
// after the last row; the cell (row, col) itself last.
Found_Cell find_next_cell(const CellTable& table, std::string_view text, int row, int col,
                          const std::vector<int>& columns);

}  // namespace mosaicor
