#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editors/cell_table.h"

namespace mosaicor {

// The copied-row buffer: the shown cells of the last copied row, one for the whole program.
using CopiedRow = std::vector<std::string>;

// An empty row at r; rows r and below move down by one, the last row's content is lost.
void Insert_Row(CellTable& table, int r);
// True when Insert_Row would push data off the end: the last row holds a text in a column
// that is not a check box (hidden columns included). The table windows then refuse.
bool Last_Row_In_Use(const CellTable& table);
// How many rows of a pasted block of `block_rows` rows starting at row `top` find no row of
// the table (a paste fills what fits and reports the rest).
int Rows_Left_Out(const CellTable& table, int top, int block_rows);

// What a pasted value becomes in a drop-down list column: the item it names (trimmed; the
// item's own spelling when only the case differs), an empty text for a blank value, nothing
// when the list does not hold it (the cell then keeps its text).
std::optional<std::string> List_Item_Of(const ColumnDef& column, std::string_view value);

// A table ends at its first row whose key cell is blank: the rows below it are neither
// checked nor saved. `row` is the first row from that gap on that still holds a text (check
// boxes aside; the gap row itself when its other cells do), `blank_row` the gap; both 0
// when no such row exists.
struct Row_Gap {
  int blank_row = 0;
  int row = 0;
};
Row_Gap Row_Past_Gap(const CellTable& table, int key_col);

// Row r removed; rows below move up by one; the last row becomes empty.
void Delete_Row(CellTable& table, int r);
// The buffer takes the shown cells of row r.
void Copy_Row(const CellTable& table, int r, CopiedRow& buffer);

enum class PasteOutcome {
  Pasted,
  NotCopied,      // text 2402
  CountMismatch,  // text 2401
  Declined,       // the overwrite question (text 2400) was not answered Yes
};
// Text index of the error a failed paste shows; 0 for Pasted and Declined.
int paste_error_text(PasteOutcome outcome);

// Pastes the buffer into the shown cells of row r. `copied` tells whether a row of this
// table was copied. When the row is in use, `confirm_overwrite` is asked (text 2400).
PasteOutcome Paste_Row(CellTable& table, int r, bool copied, const CopiedRow& buffer,
                       const std::function<bool()>& confirm_overwrite);

// The cell cursor of a table view.
struct CellCursor {
  int row = 1;
  int col = 1;
};

inline constexpr int kEnterKey = 13;

// Moves the cursor when Enter is pressed and the flag allows; returns true when the
// key is consumed (it then does not reach the cell editor).
bool Jump_Next_Field(const CellTable& table, CellCursor& cursor, int key, bool jump_enabled);

// True when Auto_Size_Column should fit the column: the flag is on and the double
// click was in the header row.
bool should_auto_size(int row, bool auto_size_enabled);

}  // namespace mosaicor
