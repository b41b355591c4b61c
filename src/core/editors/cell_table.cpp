/*
 * Stores a table as one flat row-by-row vector of texts and packs its data rows into a single byte
 * string and back. The constructor fixes the shape, and index() maps a row and column to a slot in
 * that vector. data_snapshot and restore_data walk the cells in the same order, so a snapshot
 * needs no row or column marks.
 */
#include "core/editors/cell_table.h"

namespace mosaicor {

// Members initialise in declaration order, so cols_ reads data_columns.size() before columns_
// moves the vector away.
CellTable::CellTable(int data_rows, std::vector<ColumnDef> data_columns)
    : rows_(data_rows + 1),
      cols_(static_cast<int>(data_columns.size()) + 1),
      columns_(std::move(data_columns)),
      cells_(static_cast<std::size_t>(rows_) * cols_) {
  for (int c = 1; c < cols_; ++c) cells_[index(0, c)] = columns_[c - 1].header;
  for (int r = 1; r < rows_; ++r) cells_[index(r, 0)] = std::to_string(r);
}

// The header text is held twice, in the column definition and in row 0, and both must change
// together.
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

std::string CellTable::data_snapshot() const {
  std::string out;
  std::size_t size = 0;
  for (int r = 1; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) size += cells_[index(r, c)].size() + 1;
  out.reserve(size + 64);
  for (int r = 1; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      // Most cells are short: one byte of length below 255, else 255 and four bytes.
      const std::string& text = cells_[index(r, c)];
      if (text.size() < 255) {
        out += static_cast<char>(text.size());
      } else {
        // A length of 300 is written as 255, 44, 1, 0, 0: the marker, then the low byte first.
        out += static_cast<char>(255);
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((text.size() >> shift) & 0xFF);
      }
      out += text;
    }
  return out;
}

bool CellTable::restore_data(std::string_view snapshot) {
  // Cells are collected aside first, so a failure halfway leaves the table as it was.
  std::vector<std::string> cells;
  cells.reserve(static_cast<std::size_t>(rows_ - 1) * cols_);
  std::size_t at = 0;
  while (at < snapshot.size()) {
    std::size_t length = static_cast<unsigned char>(snapshot[at++]);
    if (length == 255) {
      // `at` never passes the end, so this subtraction cannot wrap.
      if (snapshot.size() - at < 4) return false;
      length = 0;
      for (int k = 0; k < 4; ++k) length |= static_cast<std::size_t>(static_cast<unsigned char>(snapshot[at++])) << (8 * k);
    }
    if (snapshot.size() - at < length) return false;
    cells.emplace_back(snapshot.substr(at, length));
    at += length;
  }
  if (cells.size() != static_cast<std::size_t>(rows_ - 1) * cols_) return false;
  std::size_t k = 0;
  for (int r = 1; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) cells_[index(r, c)] = std::move(cells[k++]);
  return true;
}

}  // namespace mosaicor
