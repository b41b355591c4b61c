/*
 * Searches a table's cells for a text, treating the cells of the given columns as one ring that is
 * walked once from the current place.
 */
#include "core/editors/table_find.h"

#include <algorithm>

#include "core/common/strings.h"

namespace mosaicor {

bool cell_matches(std::string_view cell, std::string_view text) {
  if (text.empty() || text.size() > cell.size()) return false;
  return lower_ascii(cell).find(lower_ascii(text)) != std::string::npos;
}

bool row_matches(const CellTable& table, int row, std::string_view text, const std::vector<int>& columns) {
  return std::any_of(columns.begin(), columns.end(), [&](int c) { return cell_matches(table.cell(row, c), text); });
}

// `columns` must be ascending, because the starting place is found by binary search.
Found_Cell find_next_cell(const CellTable& table, std::string_view text, int row, int col,
                          const std::vector<int>& columns) {
  if (text.empty() || columns.empty()) return {};
  const int rows = table.data_row_count();
  const auto width = static_cast<int>(columns.size());
  // The place of (row, col) in row-major order over the columns looked at.
  const int at_col = static_cast<int>(std::lower_bound(columns.begin(), columns.end(), col) - columns.begin());
  // With columns {1, 3, 4} and the place (2, 3), start is 1 * 3 + 1 = 4, and the first cell tried
  // is 5: row 2, column 4. The clamps keep a header row or a column past the last one inside the
  // ring.
  const int start = (std::clamp(row, 1, rows) - 1) * width + std::min(at_col, width - 1);
  const int cells = rows * width;
  for (int step = 1; step <= cells; ++step) {
    const int k = (start + step) % cells;
    const int r = k / width + 1;
    const int c = columns[static_cast<std::size_t>(k % width)];
    if (cell_matches(table.cell(r, c), text)) return {r, c};
  }
  return {};
}

}  // namespace mosaicor
