// One rule for a row's Enable cell in each table: the grid's tick, validation and the
// compiler agree on every spelling (the BACnet tables trim it, the SNMP tables do not).
#include <gtest/gtest.h>

#include <memory>

#include "core/compiler/compile_state.h"
#include "core/compiler/passes.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/bacnet_validation.h"
#include "core/editors/snmp_tables.h"
#include "core/editors/snmp_validation.h"
#include "gui/grid/cell_grid.h"
#include "gui/grid/cell_table_model.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui::test {
namespace {

// Each helper fills one otherwise valid row with the given Enable spelling and asks three readers
// about it: the grid's check box, the compiler's record loader and the validation. The answers are
// gathered in one struct, and the test at the end compares all three with the expected one. The
// row is saved and compiled while it is still good and spoiled only afterwards, because validation
// reveals that it looked at a row only by refusing it.
struct Seen {
  bool ticked = false;     // the grid's check box
  bool validated = false;  // validation looks at the row (a bad cell in it refuses)
  bool compiled = false;   // the compiler puts it into the banks
};

// Reads the tick from a temporary grid at row 1, column 1, the Enable cell in both kinds of table.
bool ticked(CellTable& table) {
  CellGrid grid;
  grid.set_table(&table);
  return grid.cell_model()->data(grid.cell_model()->cell_index(1, 1), Qt::CheckStateRole) == Qt::Checked;
}

Seen bacnet_row_with_enable(const std::string& enable) {
  BACnetAccessTables t;
  const std::pair<int, const char*> row[] = {
      {read_col::Address, "192.168.0.15"}, {read_col::ObjectType, "Analog Input"},
      {read_col::Instance, "3"},           {read_col::Property, "Present Value (85)"},
      {read_col::NByte, "4"},              {read_col::EnDest, "N"},
      {read_col::PollTime, "1000"},        {read_col::MaxErr, "0"}};
  for (const auto& [col, text] : row) t.read.set_cell(1, col, text);
  t.read.set_cell(1, read_col::Enable, enable);
  Seen seen;
  seen.ticked = ticked(t.read);

  const mosaicor::test::TempDir dir;
  const std::string path = (dir.path() / "BACnet_Master_Access.xml").string();
  EXPECT_TRUE(Save_BACnet_Tables(t, path));
  auto state = std::make_unique<Compile_State>();
  Clear_BACnet_Records(*state);
  EXPECT_TRUE(Load_BACnet_Records(*state, path));
  // The records were cleared first, so a count of 1 can come only from this row.
  seen.compiled = state->BACnet_Record_Count == 1;

  // With Enable "Y" the bad Instance makes validation fail, so validated becomes true; with "N"
  // the row is skipped, validation passes and it stays false.
  t.read.set_cell(1, read_col::Instance, "bad");
  seen.validated = !Controllo_dati(t);
  return seen;
}

Seen snmp_row_with_enable(const std::string& enable) {
  SnmpTables t;
  const mosaicor::test::TempDir dir;
  EXPECT_TRUE(Show_SNMP_Tables(t, mosaicor::test::write_map_type(dir.path(), 1), "/nonexistent/SNMP_Trap.xml"));
  const char* const row[] = {"", "Public", "Int", "N", "N", "Y", "5000", "10", "3", "16", "temp", "192.168.1.125", "None", ""};
  // The array counts from 0 and columns from 1, so column 7 takes row[6], "5000". Column 1 is left
  // to the spelling under test.
  for (int c = 2; c <= 14; ++c) t.read.set_cell(1, c, row[c - 1]);
  t.read.set_cell(1, 1, enable);
  Seen seen;
  seen.ticked = ticked(t.read);

  const std::string path = (dir.path() / "SNMP_Trap.xml").string();
  EXPECT_TRUE(Save_SNMP_Tables(t, path));
  auto state = std::make_unique<Compile_State>();
  Clear_SNMP_Records(*state);
  EXPECT_TRUE(Read_SNMP_Trap(*state, path));
  seen.compiled = state->SNMP_Read_Count == 1;

  t.read.set_cell(1, 7, "0");  // Time, with On Timer ticked
  seen.validated = !Controllo_dati(t);
  return seen;
}

// Only " Y" parts the two kinds: enabled for BACnet, not enabled for SNMP.
TEST(EnabledCell, GridValidationAndCompilerReadEnableAlike) {
  const struct {
    bool snmp;
    const char* enable;
    bool enabled;
  } cases[] = {
      {false, "Y", true}, {false, "y", true}, {false, " Y", true}, {false, "N", false},
      {true, "Y", true},  {true, "y", true},  {true, " Y", false}, {true, "N", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.snmp ? "SNMP" : "BACnet") + " Enable '" + c.enable + "'");
    const Seen seen = c.snmp ? snmp_row_with_enable(c.enable) : bacnet_row_with_enable(c.enable);
    EXPECT_EQ(seen.ticked, c.enabled);
    EXPECT_EQ(seen.validated, c.enabled);
    EXPECT_EQ(seen.compiled, c.enabled);
  }
}

}  // namespace
}  // namespace mosaicor::gui::test
