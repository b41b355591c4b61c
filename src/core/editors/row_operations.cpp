/*
 * Edits whole rows of a CellTable and moves its cursor, with row 0 as the header and data cells
 * from column 1. Insert_Row drops the last row without asking, so a caller has to consult
 * Last_Row_In_Use first. Copy_Row and Paste_Row meet through a buffer that holds texts in the
 * order of the shown columns, without column numbers, so it fits a table that shows the same
 * columns.
 */
#include "core/editors/row_operations.h"

#include <algorithm>

#include "core/common/strings.h"

namespace mosaicor {

void Insert_Row(CellTable& t, int r) {
  // Runs from the bottom up so that each row is read before it is overwritten: with rows 1 to 4
  // and r = 2, row 3 goes to 4, then 2 to 3.
  for (int i = t.row_count() - 2; i >= r; --i)
    for (int c = 1; c < t.column_count(); ++c) t.set_cell(i + 1, c, t.cell(i, c));
  t.clear_row(r);
}

namespace {

bool holds_text(const CellTable& t, int r, const std::vector<int>& columns) {
  for (int c : columns)
    if (t.column(c).kind != ColumnKind::CheckBox && !is_blank(t.cell(r, c))) return true;
  return false;
}

std::vector<int> all_columns(const CellTable& t) {
  std::vector<int> columns;
  for (int c = 1; c < t.column_count(); ++c) columns.push_back(c);
  return columns;
}

}  // namespace

bool Last_Row_In_Use(const CellTable& t) { return holds_text(t, t.row_count() - 1, all_columns(t)); }

int Rows_Left_Out(const CellTable& t, int top, int block_rows) {
  // A top below 1 counts as 1, since the header takes no data. With row_count() 10, top 8 and 5
  // rows, rows 8 and 9 take two and 3 are left out.
  const int fitting = std::max(0, t.row_count() - std::max(top, 1));
  return std::max(0, block_rows - fitting);
}

std::optional<std::string> List_Item_Of(const ColumnDef& column, std::string_view value) {
  const std::string_view wanted = trim(value);
  // Blank gives an empty text, not nullopt: the cell is to be emptied, whereas nullopt means the
  // value is not in the list.
  if (wanted.empty()) return std::string();
  // Exact spelling is tried over the whole list first, so items that differ only in case stay
  // distinct.
  for (const std::string& item : column.items)
    if (item == wanted) return item;
  for (const std::string& item : column.items)
    if (upper_ascii(item) == upper_ascii(wanted)) return item;
  return std::nullopt;
}

Row_Gap Row_Past_Gap(const CellTable& t, int key_col) {
  // With no blank key cell r ends at row_count(), the second search does not run and both fields
  // stay 0.
  const std::vector<int> columns = all_columns(t);
  int r = 1;
  while (r < t.row_count() && !is_blank(t.cell(r, key_col))) ++r;
  // The gap row itself counts too: its other cells are lost as well.
  for (int below = r; below < t.row_count(); ++below)
    if (holds_text(t, below, columns)) return {r, below};
  return {};
}

void Delete_Row(CellTable& t, int r) {
  // Runs from the top down, the reverse of Insert_Row, so that each row is read before it is
  // overwritten.
  for (int i = r; i <= t.row_count() - 2; ++i)
    for (int c = 1; c < t.column_count(); ++c) t.set_cell(i, c, t.cell(i + 1, c));
  t.clear_row(t.row_count() - 1);
}

void Copy_Row(const CellTable& t, int r, CopiedRow& buffer) {
  buffer.clear();
  for (int c : t.shown_columns()) buffer.push_back(t.cell(r, c));
}

int paste_error_text(PasteOutcome outcome) {
  switch (outcome) {
    case PasteOutcome::NotCopied: return 2402;
    case PasteOutcome::CountMismatch: return 2401;
    default: return 0;
  }
}

PasteOutcome Paste_Row(CellTable& t, int r, bool copied, const CopiedRow& buffer,
                       const std::function<bool()>& confirm_overwrite) {
  if (!copied) return PasteOutcome::NotCopied;
  const std::vector<int> shown = t.shown_columns();
  // Also keeps buffer[i] within bounds in the loop below.
  if (shown.size() != buffer.size()) return PasteOutcome::CountMismatch;
  // A row in use is declined when no callback is given. Texts in hidden columns neither raise the
  // question nor get overwritten.
  if (holds_text(t, r, shown) && !(confirm_overwrite && confirm_overwrite())) return PasteOutcome::Declined;
  for (std::size_t i = 0; i < shown.size(); ++i) t.set_cell(r, shown[i], buffer[i]);
  return PasteOutcome::Pasted;
}

bool Jump_Next_Field(const CellTable& t, CellCursor& cur, int key, bool jump_enabled) {
  if (!jump_enabled || key != kEnterKey) return false;
  const std::vector<int> shown = t.shown_columns();
  // Outside the data cells, or with no column shown, the cursor stays put but Enter is still
  // consumed.
  if (cur.col > 0 && cur.row > 0 && !shown.empty()) {
    // The cursor walks the shown columns only: a hidden column is not a cell of the view.
    const auto next = std::upper_bound(shown.begin(), shown.end(), cur.col);
    // With columns 1, 3 and 4 shown, column 3 leads to 4, and 4 to column 1 of the next row; the
    // last row leads back to row 1.
    if (next != shown.end()) {
      cur.col = *next;
    } else {
      cur.col = shown.front();
      cur.row = cur.row < t.row_count() - 1 ? cur.row + 1 : 1;
    }
  }
  return true;
}

bool should_auto_size(int row, bool auto_size_enabled) { return auto_size_enabled && row == 0; }

}  // namespace mosaicor
