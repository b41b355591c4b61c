#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/common/strings.h"

namespace mosaicor {

enum class ColumnKind { Text, CheckBox, List, Combo };

// How one data column of a table is edited and shown.
struct ColumnDef {
  std::string header;
  ColumnKind kind = ColumnKind::Text;
  int max_length = 0;              // 0: no limit
  std::vector<std::string> items;  // List and Combo entries
  std::string hint;                // header hint
  bool hidden = false;
  int width = 64;
  // CheckBox: the texts that tick the box, the rule the table's validation and compiler
  // read the cell with: is_yes (trimmed) for the BACnet tables (is_enabled_text for their
  // Enable) and the EDE import, is_snmp_yes (untrimmed) for the SNMP tables.
  bool (*says_yes)(std::string_view text) = is_yes;
};

// An editing table: every cell holds text. Row 0 is the header row and column 0 the
// row-number column; data rows are 1..row_count()-1 and data columns 1..column_count()-1.
// The row count is fixed; hidden columns keep their values. Check-box cells hold "Y"/"N".
class CellTable {
 public:
  CellTable(int data_rows, std::vector<ColumnDef> data_columns);

  int row_count() const { return rows_; }
  int column_count() const { return cols_; }
  int data_row_count() const { return rows_ - 1; }

  const std::string& cell(int row, int col) const { return cells_[index(row, col)]; }
  void set_cell(int row, int col, std::string text) { cells_[index(row, col)] = std::move(text); }

  // The definition of data column c (1-based).
  const ColumnDef& column(int c) const { return columns_[c - 1]; }
  ColumnDef& column(int c) { return columns_[c - 1]; }
  void set_hidden(int c, bool hidden) { columns_[c - 1].hidden = hidden; }
  void set_header(int c, std::string header);

  // Empties every data cell of a row, hidden columns included.
  void clear_row(int row);
  // Empties every data cell of the table.
  void clear();
  // The shown data columns, in order.
  std::vector<int> shown_columns() const;

  // Every cell of the data rows in one text (each cell's length, then its bytes), the row
  // numbers of column 0 included (a table may number its rows itself): what undo keeps of a
  // table; the header row follows the language and stays out. restore_data puts a snapshot of a table of the same shape back; false (and the
  // table unchanged) for any other text.
  std::string data_snapshot() const;
  bool restore_data(std::string_view snapshot);

 private:
  std::size_t index(int row, int col) const { return static_cast<std::size_t>(row) * cols_ + col; }
  int rows_;
  int cols_;
  std::vector<ColumnDef> columns_;
  std::vector<std::string> cells_;
};

}  // namespace mosaicor
