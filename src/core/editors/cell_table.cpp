/*
 * Stores the cells row by row in one flat vector and fills in the headers and row numbers, which
 * clearing leaves in place because its loops start at row 1 and column 1.
 */
#include "core/editors/cell_table.h"

namespace mosaicor {

// cols_ must be set from data_columns before the move empties it; members initialize in
// declaration order, so keep that order in the class.
CellTable::CellTable(int data_rows, std::vector<ColumnDef> data_columns)
    : rows_(data_rows + 1),
      cols_(static_cast<int>(data_columns.size()) + 1),
      columns_(std::move(data_columns)),
      cells_(static_cast<std::size_t>(rows_) * cols_) {
  for (int c = 1; c < cols_; ++c) cells_[index(0, c)] = columns_[c - 1].header;
  for (int r = 1; r < rows_; ++r) cells_[index(r, 0)] = std::to_string(r);
}

// The header lives in both the column definition and row 0, so both are written.
void CellTable::set_header(int c, std::string header) {
  columns_[c - 1].header = header;
  cells_[index(0, c)] = std::move(header);
}

void CellTable::clear_row(int row) {
  for (int c = 1; c < cols_; ++c) cells_[index(row, c)].clear();
}

void CellTable::clear() {
  for (int r = 1; r < rows_; ++r) clear_row(r);
}

std::vector<int> CellTable::shown_columns() const {
  std::vector<int> shown;
  for (int c = 1; c < cols_; ++c)
    if (!columns_[c - 1].hidden) shown.push_back(c);
  return shown;
}

}  // namespace mosaicor
