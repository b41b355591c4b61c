#pragma once
#include "core/editors/cell_table.h"

namespace mosaicor {

// Sorts the rows in use (from row 1 down to the table's end, its first row with a blank key
// cell) by the text of column `col`: numbers by value before texts, texts letter case aside,
// rows that compare equal keep their order. Whole rows move, hidden cells included, so each
// row keeps its own Position and Start Bit: the shared array stays as it was. Gives the
// number of rows sorted.
int Sort_Rows(CellTable& table, int col, int key_col, bool descending = false);

}  // namespace mosaicor
