// Undo and redo over a window's tables: each kind of action is one step, undone to the
// document it was byte for byte and redone to the one it made; the history is bounded.
#include <gtest/gtest.h>

#include <functional>

#include "core/connect/connect_rows.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/ede_import.h"
#include "core/editors/row_operations.h"
#include "core/editors/snmp_tables.h"
#include "core/editors/table_history.h"
#include "core/project/ede_reader.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

// The fixture holds the tables as a window would, filled from an EDE example, with one history
// watching the read and the write table together. googletest builds a new fixture for each test,
// so no steps carry over between tests.
class TableHistoryTest : public ::testing::Test {
 protected:
  TableHistoryTest() {
    tables.bacnet_type = 0;
    auto ede = Load_EDE_File(test::data_path("ede/thing-it-bacnet-server_example.csv").string());
    EXPECT_TRUE(ede);
    objects = ede->variables;
    import_ede_variables(objects, "10.0.0.7", tables);
    // Reset comes after the import, so the imported tables are the starting point and not a step.
    // Undoing everything must therefore end at this import.
    history.reset();
  }
  // The document the tables save as, byte for byte.
  std::string document() {
    const std::string path = (dir.path() / "BACnet_Master_Access.xml").string();
    EXPECT_TRUE(Save_BACnet_Tables(tables, path));
    return test::read_file(path);
  }

  test::TempDir dir;
  BACnetAccessTables tables;
  std::vector<TBACnet_Var> objects;
  // The history keeps pointers into `tables`, so it has to stay declared after it: members are
  // built in order of declaration and destroyed in reverse.
  Table_History history{{&tables.read, &tables.write}};
};

TEST_F(TableHistoryTest, EachActionIsOneStepUndoneAndRedoneByteForByte) {
  const std::vector<std::pair<const char*, std::function<void()>>> actions = {
      {"edit", [&] { tables.read.set_cell(1, read_col::Mnemonic, "typed"); }},
      {"paste of 512 rows", [&] {
         for (int r = 1; r < tables.read.row_count(); ++r) {
           tables.read.set_cell(r, read_col::Address, "10.0.0." + std::to_string(r % 250));
           tables.read.set_cell(r, read_col::Mnemonic, "pasted " + std::to_string(r));
         }
       }},
      {"insert", [&] { Insert_Row(tables.read, 2); }},
      {"delete", [&] { Delete_Row(tables.write, 1); }},
      {"import", [&] { import_ede_variables(objects, "10.0.0.8", tables); }},
      {"connect", [&] {
         SnmpTables snmp;
         Connect_To_SNMP(tables, snmp, {});
       }},
  };
  // The actions build on each other: the redo at the end of a round leaves its change in place, so
  // the next action starts from there and the steps add up.
  for (const auto& [name, act] : actions) {
    SCOPED_TRACE(name);
    const std::string before = document();
    act();
    ASSERT_TRUE(history.note_change());
    const std::string after = document();
    ASSERT_NE(after, before);
    EXPECT_FALSE(history.note_change()) << "nothing changed since";
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(document(), before);
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(document(), after);
  }
  // Back through every step to the start.
  while (history.undo()) {}
  EXPECT_EQ(history.undo_steps(), 0u);
  // A second import of the same objects with the same address rebuilds the starting point
  // independently of the history.
  BACnetAccessTables fresh;
  fresh.bacnet_type = 0;
  import_ede_variables(objects, "10.0.0.7", fresh);
  EXPECT_EQ(fresh.read.data_snapshot(), tables.read.data_snapshot());
  EXPECT_EQ(fresh.write.data_snapshot(), tables.write.data_snapshot());
}

TEST_F(TableHistoryTest, ANewActionEndsRedoAndTheOldestStepsGo) {
  tables.read.set_cell(1, read_col::Mnemonic, "one");
  history.note_change();
  ASSERT_TRUE(history.undo());
  tables.read.set_cell(1, read_col::Mnemonic, "two");
  // The undo left "one" to be redone, but "two" was set since without a note. Redo has to notice
  // that edit, record it as a step and drop "one"; the undo below then takes back "two".
  EXPECT_FALSE(history.redo()) << "the edit not noted yet is a step; nothing to redo after it";
  EXPECT_EQ(tables.read.cell(1, read_col::Mnemonic), "two");
  ASSERT_TRUE(history.undo());
  EXPECT_NE(tables.read.cell(1, read_col::Mnemonic), "two");

  // With a bound of 3, the five edits "step 0" to "step 4" keep only the last three steps. Undoing
  // them goes from 4 to 3, 2 and 1, so "step 1" is the oldest state still within reach.
  Table_History short_history({&tables.read}, 3);
  for (int k = 0; k < 5; ++k) {
    tables.read.set_cell(1, read_col::Mnemonic, "step " + std::to_string(k));
    short_history.note_change();
  }
  EXPECT_EQ(short_history.undo_steps(), 3u);
  while (short_history.undo()) {}
  EXPECT_EQ(tables.read.cell(1, read_col::Mnemonic), "step 1");
}

TEST(CellTableSnapshot, RoundTripsEveryCellAndRefusesAnotherShape) {
  CellTable t(3, std::vector<ColumnDef>(2));
  t.set_cell(1, 1, std::string(300, 'x'));  // a long cell
  // The length of 6 is needed: without it the string would end at the zero byte after "a".
  t.set_cell(2, 2, std::string("a\0b\tc\n", 6));
  t.set_cell(3, 1, "\xC3\xA9");
  const std::string snap = t.data_snapshot();
  CellTable u(3, std::vector<ColumnDef>(2));
  ASSERT_TRUE(u.restore_data(snap));
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(u.cell(r, c), t.cell(r, c));
  CellTable other(2, std::vector<ColumnDef>(2));
  EXPECT_FALSE(other.restore_data(snap));
  // A snapshot one byte short is refused, and the cell checked next shows that the refusal left
  // the earlier content in place.
  EXPECT_FALSE(u.restore_data(snap.substr(0, snap.size() - 1)));
  EXPECT_EQ(u.cell(1, 1), t.cell(1, 1));
}

}  // namespace
}  // namespace mosaicor
