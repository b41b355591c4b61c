// Find, filter and sort over a table: what the table windows' Ctrl+F, filter and Sort rows
// do to (or, find and filter, leave of) the cells.
#include <gtest/gtest.h>

#include "core/editors/bacnet_tables.h"
#include "core/editors/table_find.h"
#include "core/editors/table_sort.h"
#include "core/editors/table_maps.h"
#include "core/mapping/byte_map.h"

namespace mosaicor {
namespace {

CellTable small_table() {
  CellTable t(6, std::vector<ColumnDef>(3));
  const char* rows[][3] = {{"10", "Boiler", "a"}, {"2", "pump P1", "b"}, {"x", "Boiler return", "c"},
                           {"2", "Fan", "d"},     {"", "below the end", "e"}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) t.set_cell(r + 1, c + 1, rows[r][c]);
  return t;
}

TEST(TableFind, NextCellWrapsAndIgnoresCaseAndHiddenColumns) {
  const CellTable t = small_table();
  const std::vector<int> shown{1, 2};
  struct Case {
    const char* text;
    int row, col;       // from
    int found_row, found_col;
  } cases[] = {
      {"boiler", 1, 1, 1, 2},  {"BOILER", 1, 2, 3, 2}, {"boiler", 3, 2, 1, 2},  // wraps to the top
      {"p1", 6, 2, 2, 2},      {"2", 2, 1, 4, 1},      {"c", 1, 1, 0, 0},       // column 3 not shown
      {"", 1, 1, 0, 0},        {"nowhere", 1, 1, 0, 0}, {"boiler", 1, 2, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Found_Cell f = find_next_cell(t, c.text, c.row, c.col, shown);
    EXPECT_EQ(f.row, c.found_row);
    EXPECT_EQ(f.col, c.found_col);
  }
  EXPECT_TRUE(row_matches(t, 3, "RETURN", shown));
  EXPECT_FALSE(row_matches(t, 3, "c", shown));
}

TEST(TableSort, RowsInUseMoveWholeNumbersFirstAndEqualRowsKeepTheirOrder) {
  CellTable t = small_table();
  EXPECT_EQ(Sort_Rows(t, 1, 1), 4);  // row 5 has a blank key: below the end
  const char* expected[][3] = {{"2", "pump P1", "b"}, {"2", "Fan", "d"}, {"10", "Boiler", "a"},
                               {"x", "Boiler return", "c"}, {"", "below the end", "e"}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t.cell(r + 1, c + 1), expected[r][c]) << r << "," << c;
  Sort_Rows(t, 2, 1, true);
  EXPECT_EQ(t.cell(1, 2), "pump P1");
  EXPECT_EQ(t.cell(4, 2), "Boiler");
}

// Sorting a real table changes row numbers only: every row keeps its bytes in the map.
TEST(TableSort, TheSharedArrayStaysAsItWas) {
  BACnetAccessTables tables;
  const char* names[] = {"zeta", "alpha", "mu"};
  for (int r = 1; r <= 3; ++r) {
    using namespace read_col;
    tables.read.set_cell(r, Enable, "Y");
    tables.read.set_cell(r, Address, "10.0.0." + std::to_string(r));
    tables.read.set_cell(r, ObjectType, "Analog Input");
    tables.read.set_cell(r, Instance, std::to_string(r));
    tables.read.set_cell(r, NByte, "4");
    tables.read.set_cell(r, Position, std::to_string(4 * r));
    tables.read.set_cell(r, Mnemonic, names[r - 1]);
  }
  const auto spans = [&] {
    std::vector<std::pair<std::string, int>> out;
    for (const MapRow& row : bacnet_tables_map(tables).rows) out.emplace_back(row.name, row.first_bit);
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto before = spans();
  ASSERT_EQ(before.size(), 3u);
  Sort_Rows(tables.read, read_col::Mnemonic, read_col::Address);
  EXPECT_EQ(tables.read.cell(1, read_col::Mnemonic), "alpha");
  EXPECT_EQ(tables.read.cell(1, read_col::Position), "8");
  EXPECT_EQ(spans(), before);
}

}  // namespace
}  // namespace mosaicor
