/*
 * Turns a list of variables into a table for the grid: column definitions first, then the header
 * texts, then one row per variable with the cells from ede_grid_cells. Captions are looked up at
 * each call, and the result is a copy that does not follow later changes to the list.
 */
#include "gui/ede/ede_variable_table.h"

#include <algorithm>

#include "core/editors/ede_import.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui {

namespace {

struct EdeColumn {
  ColumnKind kind;
  int header;  // text index; 0 for the fixed swap captions
  int width;   // wide enough for the header and the usual contents
};

// Columns 1 to 10; the row-number column takes header 704.
constexpr EdeColumn kColumns[ede_col::Count - 1] = {
    {ColumnKind::CheckBox, 705, 50}, {ColumnKind::CheckBox, 706, 44},  {ColumnKind::CheckBox, 707, 44},
    {ColumnKind::Text, 708, 150},    {ColumnKind::Text, 709, 80},      {ColumnKind::Text, 710, 70},
    {ColumnKind::Text, 711, 150},    {ColumnKind::CheckBox, 712, 88},  {ColumnKind::CheckBox, 0, 72},
    {ColumnKind::CheckBox, 0, 74}};

}  // namespace

CellTable make_ede_variable_table(const std::vector<TBACnet_Var>& vars) {
  std::vector<ColumnDef> defs;
  for (const EdeColumn& column : kColumns) {
    ColumnDef def;
    def.kind = column.kind;
    def.width = column.width;
    defs.push_back(std::move(def));
  }
  // An empty list still gets one row, left blank: 0 variables give 1 row, 5 give 5.
  CellTable table(std::max<int>(1, static_cast<int>(vars.size())), std::move(defs));
  table.set_cell(0, 0, texts::tr(704));
  for (int c = 1; c < ede_col::Count; ++c) {
    // Table columns count from 1 because column 0 holds the row numbers, so column 1 takes
    // kColumns[0].
    const int header = kColumns[c - 1].header;
    table.set_header(c, header != 0 ? texts::tr(header) : c == ede_col::ReadSwap ? "Read Swap" : "Write Swap");
  }
  for (int r = 1; r <= static_cast<int>(vars.size()); ++r) {
    // Row 0 is the header, so row 1 shows vars[0]; cells are shifted by one in the same way.
    const auto cells = ede_grid_cells(vars[static_cast<std::size_t>(r - 1)]);
    for (int c = 1; c < ede_col::Count; ++c) table.set_cell(r, c, cells[static_cast<std::size_t>(c - 1)]);
  }
  return table;
}

}  // namespace mosaicor::gui
