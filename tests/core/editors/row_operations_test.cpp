#include <gtest/gtest.h>

#include "core/editors/row_operations.h"
#include "tests/support/numbered.h"

namespace mosaicor {
namespace {

// Three data rows; columns: Name (text), Enabled (check box), Secret (hidden), Value (text).
CellTable small_table() {
  CellTable t(3, {ColumnDef{.header = "Name"},
                  ColumnDef{.header = "Enabled", .kind = ColumnKind::CheckBox},
                  ColumnDef{.header = "Secret", .hidden = true},
                  ColumnDef{.header = "Value"}});
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) t.set_cell(r, c, test::numbered("r", r).append(test::numbered("c", c)));
  return t;
}

std::vector<std::string> row(const CellTable& t, int r) {
  std::vector<std::string> cells;
  for (int c = 1; c < t.column_count(); ++c) cells.push_back(t.cell(r, c));
  return cells;
}

const std::vector<std::string> kEmptyRow{"", "", "", ""};

TEST(InsertDeleteRow, MoveRowsWithHiddenColumns) {
  CellTable t = small_table();
  Insert_Row(t, 2);
  EXPECT_EQ(row(t, 1), (std::vector<std::string>{"r1c1", "r1c2", "r1c3", "r1c4"}));
  EXPECT_EQ(row(t, 2), kEmptyRow);
  EXPECT_EQ(row(t, 3), (std::vector<std::string>{"r2c1", "r2c2", "r2c3", "r2c4"}));  // old row 3 lost
  EXPECT_EQ(t.row_count(), 4);

  Delete_Row(t, 1);
  EXPECT_EQ(row(t, 1), kEmptyRow);
  EXPECT_EQ(row(t, 2), (std::vector<std::string>{"r2c1", "r2c2", "r2c3", "r2c4"}));
  EXPECT_EQ(row(t, 3), kEmptyRow);
  EXPECT_EQ(t.cell(2, 0), "2");  // row numbers stay
}

TEST(InsertDeleteRow, OnLastRowEmptiesIt) {
  CellTable t = small_table();
  Insert_Row(t, 3);
  EXPECT_EQ(row(t, 3), kEmptyRow);
  EXPECT_EQ(row(t, 2)[0], "r2c1");

  t = small_table();
  Delete_Row(t, 3);
  EXPECT_EQ(row(t, 3), kEmptyRow);
  EXPECT_EQ(row(t, 2)[0], "r2c1");
  EXPECT_EQ(t.row_count(), 4);
}

// Insert Row must not push data off the end: the last row counts as in use when any of its
// columns but a check box holds a text, a hidden one included.
TEST(RowLimits, LastRowInUse) {
  struct Case {
    int col;
    const char* text;
    bool in_use;
  };
  const Case cases[] = {{1, "x", true}, {3, "hidden", true}, {4, " 0 ", true},
                        {2, "Y", false}, {1, "   ", false}};
  for (const Case& c : cases) {
    CellTable t = small_table();
    t.clear_row(3);
    t.set_cell(3, c.col, c.text);
    EXPECT_EQ(Last_Row_In_Use(t), c.in_use) << c.col << " '" << c.text << "'";
  }
}

TEST(RowLimits, RowsOfAPastedBlockLeftOut) {
  const CellTable big(512, {ColumnDef{.header = "Name"}});
  EXPECT_EQ(Rows_Left_Out(big, 6, 900), 393);  // rows 6..512 take 507 of them
  EXPECT_EQ(Rows_Left_Out(big, 6, 507), 0);
  EXPECT_EQ(Rows_Left_Out(big, 512, 2), 1);
  EXPECT_EQ(Rows_Left_Out(big, 1, 1), 0);
}

TEST(CopyPasteRow, CopiesShownColumnsAndKeepsHiddenOnPaste) {
  CellTable t = small_table();
  CopiedRow buffer{"stale"};
  Copy_Row(t, 1, buffer);
  EXPECT_EQ(buffer, (CopiedRow{"r1c1", "r1c2", "r1c4"}));

  int asked = 0;
  EXPECT_EQ(Paste_Row(t, 2, true, buffer, [&] { return ++asked, true; }), PasteOutcome::Pasted);
  EXPECT_EQ(asked, 1);  // row 2 was in use
  EXPECT_EQ(row(t, 2), (std::vector<std::string>{"r1c1", "r1c2", "r2c3", "r1c4"}));
  // The buffer stays, so the same row can be pasted again.
  EXPECT_EQ(Paste_Row(t, 3, true, buffer, [] { return true; }), PasteOutcome::Pasted);
  EXPECT_EQ(row(t, 3)[0], "r1c1");
}

TEST(CopyPasteRow, RefusalsLeaveTheRowUnchanged) {
  CellTable t = small_table();
  const auto before = row(t, 2);
  CopiedRow buffer{"a", "Y", "b"};
  int asked = 0;
  auto count_and = [&](bool answer) {
    return [&asked, answer] { return ++asked, answer; };
  };

  EXPECT_EQ(Paste_Row(t, 2, false, buffer, count_and(true)), PasteOutcome::NotCopied);
  EXPECT_EQ(paste_error_text(PasteOutcome::NotCopied), 2402);

  CopiedRow from_other_table{"a", "Y", "b", "c"};
  EXPECT_EQ(Paste_Row(t, 2, true, from_other_table, count_and(true)), PasteOutcome::CountMismatch);
  EXPECT_EQ(paste_error_text(PasteOutcome::CountMismatch), 2401);
  EXPECT_EQ(asked, 0);

  EXPECT_EQ(Paste_Row(t, 2, true, buffer, count_and(false)), PasteOutcome::Declined);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(paste_error_text(PasteOutcome::Declined), 0);
  EXPECT_EQ(row(t, 2), before);
}

TEST(CopyPasteRow, RowWithOnlyTickedCheckBoxesIsNotInUse) {
  CellTable t = small_table();
  t.clear_row(2);
  t.set_cell(2, 2, "Y");
  t.set_cell(2, 3, "hidden value");  // hidden columns do not count either
  t.set_cell(2, 4, "   ");
  bool asked = false;
  EXPECT_EQ(Paste_Row(t, 2, true, {"a", "N", "b"}, [&] { return asked = true; }), PasteOutcome::Pasted);
  EXPECT_FALSE(asked);
  EXPECT_EQ(row(t, 2), (std::vector<std::string>{"a", "N", "hidden value", "b"}));
}

TEST(JumpNextField, MovesRightThenWrapsToRowOneColumnOne) {
  const CellTable t = small_table();
  const struct {
    CellCursor from;
    CellCursor to;
  } cases[] = {
      {{1, 1}, {1, 2}},
      {{1, 2}, {1, 4}},  // the hidden column 3 is skipped
      {{1, 4}, {2, 1}},  // last column: column 1 of the next row
      {{3, 4}, {1, 1}},  // last cell of the last row
      {{0, 2}, {0, 2}},  // header row: consumed, not moved
      {{2, 0}, {2, 0}},
  };
  for (const auto& c : cases) {
    CellCursor cur = c.from;
    EXPECT_TRUE(Jump_Next_Field(t, cur, kEnterKey, true));
    EXPECT_EQ(cur.row, c.to.row);
    EXPECT_EQ(cur.col, c.to.col);
  }
  CellCursor cur{1, 1};
  EXPECT_FALSE(Jump_Next_Field(t, cur, kEnterKey, false));
  EXPECT_FALSE(Jump_Next_Field(t, cur, 9, true));
  EXPECT_EQ(cur.col, 1);

  EXPECT_TRUE(should_auto_size(0, true));
  EXPECT_FALSE(should_auto_size(1, true));
  EXPECT_FALSE(should_auto_size(0, false));
}

}  // namespace
}  // namespace mosaicor
