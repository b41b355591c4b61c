/*
 * Tests the import of BACnet objects from an EDE file into the read and write tables. A list of
 * variables is first edited through check boxes, then import_ede_variables appends a read row for
 * each variable ticked for reading and a write row for each one ticked for writing. Each table
 * counts its own byte positions, and a new row starts where the rows before it end. The outcome
 * reports what was added or left out, and the notices are built from it. Most results are also run
 * through Controllo_dati or compared cell by cell.
 */
#include <gtest/gtest.h>

#include "core/editors/bacnet_row_read.h"
#include "core/editors/bacnet_validation.h"
#include "core/editors/ede_import.h"

namespace mosaicor {
namespace {

// Names are literals: the object's texts are views.
TBACnet_Var var(int type, int instance, bool commandable, std::string_view name = "obj") {
  // Members not set here keep their defaults; the tests rely on import and read being ticked and
  // both swaps being off.
  TBACnet_Var v;
  v.object_type = type;
  v.object_instance = instance;
  v.object_name = name;
  v.description = "desc";
  v.commandable = commandable;
  // Write starts ticked for commandable objects, which is why AI 1 gets no write row in the
  // imports below.
  v.write = commandable;
  return v;
}

// AI 1 and BO 2 as the reader gives them from a standard file.
std::vector<TBACnet_Var> ai1_bo2() { return {var(0, 1, false, "AI1"), var(4, 2, true, "BO2")}; }

TEST(EdeVariables, GridCellsAndCheckBoxes) {
  auto vars = ai1_bo2();
  const auto cells = ede_grid_cells(vars[1]);
  // The grid shows the object type as its number, 4, while the imported row spells it out as
  // "Binary Output".
  const std::array<std::string, 10> expected{"Y", "Y", "Y", "BO2", "4", "2", "desc", "Y", "N", "N"};
  EXPECT_EQ(cells, expected);

  // Rows count from 1, so row 1 is vars[0]. Ticking Write on an object that is not commandable is
  // refused and leaves the flag as it was.
  const Status refused = set_variable_check(vars, 1, ede_col::Write, true);
  EXPECT_EQ(refused.error(), "Error line 1!! The Variable is only in read");
  EXPECT_FALSE(vars[0].write);
  EXPECT_TRUE(set_variable_check(vars, 2, ede_col::Write, false));
  EXPECT_FALSE(vars[1].write);
  EXPECT_TRUE(set_variable_check(vars, 1, ede_col::Read, false));
  EXPECT_FALSE(vars[0].read);
  EXPECT_TRUE(set_variable_check(vars, 2, ede_col::WriteSwap, true));
  EXPECT_TRUE(vars[1].Swap_Write);
  EXPECT_TRUE(set_variable_check(vars, 3, ede_col::Import, false));  // no such row: nothing

  toggle_swap(vars, ede_col::ReadSwap);  // row 1 shows "N": tick all
  EXPECT_TRUE(vars[0].Swap_Read && vars[1].Swap_Read);
  // Row 1 is ticked now, so the second call clears the column for every row.
  toggle_swap(vars, ede_col::ReadSwap);
  EXPECT_FALSE(vars[0].Swap_Read || vars[1].Swap_Read);

  set_all_imports(vars, false);
  EXPECT_FALSE(vars[0].import || vars[1].import);
}

TEST(EdeVariables, DeviceAddressByBACnetType) {
  // The second argument is the BACnet type: 0 wants a full IP address, 1 a slave ID, and 3 accepts
  // an empty address.
  EXPECT_TRUE(check_import_address("192.168.0.15", 0));
  EXPECT_EQ(check_import_address("192.168.0", 0).error(), "Error!! IP Address is not correct");
  EXPECT_EQ(check_import_address("", 0).error(), "Error!! IP Address is not correct");
  EXPECT_TRUE(check_import_address("254", 1));
  EXPECT_EQ(check_import_address("255", 1).error(), "Error!! Slave ID must be between 0 and 254");
  EXPECT_TRUE(check_import_address("", 3));
}

TEST(EdeImport, AppendsRowsWithConsecutivePositions) {
  BACnetAccessTables t;
  const auto first = import_ede_variables(ai1_bo2(), "10.0.0.7", t);
  EXPECT_EQ(first.read_rows, 2);
  EXPECT_EQ(first.write_rows, 1);  // AI 1 is not commandable
  const auto second = import_ede_variables(ai1_bo2(), "10.0.0.7", t);
  EXPECT_EQ(second.read_rows, 2);
  // An Analog Input takes 4 bytes and a Binary Output 1, so the read rows start at 0, 0+4, 4+1 and
  // 5+4. The second import goes on where the first ended.
  const char* positions[] = {"0", "4", "5", "9"};
  const char* nbytes[] = {"4", "1", "4", "1"};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(t.read.cell(r, read_col::Position), positions[r - 1]) << r;
    EXPECT_EQ(t.read.cell(r, read_col::NByte), nbytes[r - 1]) << r;
  }
  // BO 2 is the one write row of each import; its single byte puts the next at 1.
  EXPECT_EQ(t.write.cell(1, write_col::Position), "0");
  EXPECT_EQ(t.write.cell(2, write_col::Position), "1");
  EXPECT_TRUE(Controllo_dati(t)) << Controllo_dati(t).error();

  // Column 0 is the row number. The three blanks after "N" are the destination cells, which are
  // empty without a route. The Mnemonic joins name and description.
  const std::vector<std::string> read_row{"2", "Y", "10.0.0.7", "Binary Output", "2", "Present Value (85)",
                                          "1", "N", "", "", "", "1000", "0", "4", "0", "N", "", "N", "",
                                          "BO2 - desc"};
  for (int c = 0; c < 20; ++c) EXPECT_EQ(t.read.cell(2, c), read_row[c]) << "read column " << c;
  const std::vector<std::string> write_row{"1", "Y", "10.0.0.7", "Binary Output", "Enumerated", "2",
                                           "Present Value (85)", "0", "1", "N", "", "", "", "N", "N",
                                           "1000", "0", "0", "0", "N", "", "N", "", "BO2 - desc"};
  for (int c = 0; c < 24; ++c) EXPECT_EQ(t.write.cell(1, c), write_row[c]) << "write column " << c;
}

// A device behind a router: its rows carry the router's address and the device's network and
// MAC in the destination cells, which validate and read back (Read now, the compiled row) to
// the same route, whatever the MAC's length.
TEST(EdeImport, ARoutedDeviceGetsRowsThatRouteThroughItsRouter) {
  struct Case {
    // The MAC is raw bytes. Values with zero bytes are built with an explicit length, because a
    // plain literal would end at the first zero.
    std::string mac;
    const char* length;
    // One or two bytes become a number, as 1 * 256 + 2 = 258, and six become IP and port, 0xBAC0
    // being 47808. Three bytes, and two zero bytes, use the M form, which lists each byte.
    const char* address;
  } cases[] = {{std::string(1, '\x0C'), "1", "12"},
               {"\x01\x02", "2", "258"},
               {std::string(2, '\0'), "M2", "0,0"},
               {std::string("\x0A\x00\x00\x07\xBA\xC0", 6), "6", "10.0.0.7:47808"},
               {"\x01\x02\x03", "M3", "1,2,3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    BACnetAccessTables t;
    const bacnet::Network_Address route{5, c.mac};
    const auto added = import_ede_variables(ai1_bo2(), "10.0.0.9", t, route);
    ASSERT_EQ(added.read_rows, 2);
    ASSERT_EQ(added.write_rows, 1);
    EXPECT_TRUE(Controllo_dati(t)) << Controllo_dati(t).error();
    for (const bool write : {false, true}) {
      const CellTable& table = write ? t.write : t.read;
      // In both tables the network, length and address cells directly follow EnDest, so offsets 1
      // to 3 reach them.
      const int en_dest = write ? int{write_col::EnDest} : int{read_col::EnDest};
      EXPECT_EQ(table.cell(1, en_dest), "Y");
      EXPECT_EQ(table.cell(1, en_dest + 1), "5");
      EXPECT_EQ(table.cell(1, en_dest + 2), c.length);
      EXPECT_EQ(table.cell(1, en_dest + 3), c.address);
      // The address cell holds no port; the one expected in the endpoint is the 47808 passed in
      // here.
      const auto read = bacnet::row_read(table, 1, write, 47808);
      ASSERT_TRUE(read) << read.error();
      EXPECT_EQ(read->to.ip, (bacnet::Ip_Endpoint{0x0A000009, 47808}));
      // Equality covers the MAC's length too, so "0,0" has to come back as two bytes.
      EXPECT_EQ(read->to.routed, route);
    }
  }
}

TEST(EdeImport, ChoicesSwapAndBitString) {
  BACnetAccessTables t;
  auto vars = ai1_bo2();
  vars[0].import = false;  // left out of both tables whatever Read and Write show
  vars[1].read = false;
  vars[1].Swap_Write = true;
  vars.push_back(var(39, 5, true, "BS"));
  vars.push_back(var(2, 6, true, "AV"));
  const auto out = import_ede_variables(vars, "10.0.0.7", t);
  EXPECT_EQ(out.read_rows, 2);
  // BO 2, the bit string and AV 6 get write rows. BO 2 is not ticked for reading, which leaves two
  // read rows.
  EXPECT_EQ(out.write_rows, 3);
  EXPECT_EQ(t.read.cell(1, read_col::ObjectType), "BitString Value");
  // By default a bit string gets NByte 999 and later rows make room for it: the read AV starts at
  // 999, the write AV at 1 + 999 = 1000. Validation refuses the table until that size is changed.
  EXPECT_EQ(t.read.cell(1, read_col::NByte), "999");
  EXPECT_EQ(t.read.cell(2, read_col::Position), "999");
  EXPECT_EQ(t.write.cell(1, write_col::Swap), "Y");
  EXPECT_EQ(t.write.cell(3, write_col::Position), "1000");
  EXPECT_EQ(Controllo_dati(t).error(), "Error in Read, row 1!! NByte must be between 0 and 255");
  EXPECT_TRUE(out.rows_left.empty());

  // The command line's choice: a disabled row of NByte 0 that takes no bytes, and named.
  BACnetAccessTables c;
  // The line number serves to name the object in the text expected below.
  vars[2].line = 11;
  const auto left = import_ede_variables(vars, "10.0.0.7", c, std::nullopt, Unsized_Objects::Disabled_Size_0);
  EXPECT_EQ(c.read.cell(1, read_col::Enable), "N");
  EXPECT_EQ(c.read.cell(1, read_col::NByte), "0");
  EXPECT_EQ(c.read.cell(2, read_col::Enable), "Y");
  // The disabled row takes no bytes, so the next one starts at 0; in the write table BO 2's one
  // byte puts it at 1.
  EXPECT_EQ(c.read.cell(2, read_col::Position), "0");
  EXPECT_EQ(c.write.cell(2, write_col::Enable), "N");
  EXPECT_EQ(c.write.cell(3, write_col::Position), "1");
  ASSERT_EQ(left.rows_left.size(), 2u);
  // Table 0 is the read table and 1 the write table; rows count from 1, while variable is an index
  // into vars from 0.
  EXPECT_EQ(left.rows_left[0].table, 0);
  EXPECT_EQ(left.rows_left[0].row, 1);
  EXPECT_EQ(left.rows_left[1].table, 1);
  EXPECT_EQ(left.rows_left[1].row, 2);
  EXPECT_EQ(ede_object_text(vars[left.rows_left[0].variable]), "EDE line 11, BitString Value 5 \"BS\"");
  // Write row 3 came from the AV. The read table got two rows, so asking for its row 3 gives null.
  EXPECT_EQ(imported_variable_of(left, vars, 1, 3), &vars[3]);
  EXPECT_EQ(imported_variable_of(left, vars, 0, 3), nullptr);
  EXPECT_TRUE(Controllo_dati(c));
}

TEST(EdeImport, StartsAtTheFirstBlankKeyNeverOverwritesAndCountsWhatDoesNotFit) {
  BACnetAccessTables t;
  t.read.set_cell(1, read_col::Address, "10.0.0.1");
  t.read.set_cell(1, read_col::Position, "100");
  t.read.set_cell(1, read_col::NByte, "2");
  t.read.set_cell(3, read_col::Address, "10.0.0.3");  // below the gap at row 2
  t.read.set_cell(3, read_col::Position, "x");
  t.read.set_cell(3, read_col::Mnemonic, "keep me");
  const auto out = import_ede_variables(ai1_bo2(), "10.0.0.7", t);
  EXPECT_EQ(out.read_rows, 2);
  EXPECT_EQ(t.read.cell(2, read_col::Mnemonic), "AI1 - desc");
  // Row 1 ends at 100 + 2 = 102, where AI 1 begins.
  EXPECT_EQ(t.read.cell(2, read_col::Position), "102");
  EXPECT_EQ(t.read.cell(3, read_col::Mnemonic), "keep me");
  EXPECT_EQ(t.read.cell(4, read_col::Mnemonic), "BO2 - desc");
  // Row 3 is in use and is skipped. Its unreadable position does not disturb the count: 102 + 4 =
  // 106.
  EXPECT_EQ(t.read.cell(4, read_col::Position), "106");

  // Rows 5 to 511 get an address, which is enough to mark them as used. One free row remains for
  // three variables.
  for (int r = 5; r <= 511; ++r) t.read.set_cell(r, read_col::Address, "10.0.0.9");
  std::vector<TBACnet_Var> three(3, var(0, 1, false));
  const auto full = import_ede_variables(three, "10.0.0.7", t);
  EXPECT_EQ(full.read_rows, 1);
  EXPECT_EQ(full.read_left_out, 2);
  EXPECT_EQ(import_left_out_notice(full),
            "The tables are full: 2 read row(s) and 0 write row(s) were not imported.");
  // The first import left nothing out, so its notice is empty.
  EXPECT_EQ(import_left_out_notice(out), "");
}

// A row that would run past byte 1023 is left out and counted; a smaller one after it may
// still fit. Read and write rows imported into empty tables take the same positions (each
// table counts its own) and meet: the notice says how many new rows do.
TEST(EdeImport, PlacesNoRowPastTheArrayAndReportsOwnSideMeetings) {
  BACnetAccessTables t;
  t.read.set_cell(1, read_col::Address, "10.0.0.1");
  t.read.set_cell(1, read_col::Position, "1019");
  t.read.set_cell(1, read_col::NByte, "4");
  const auto out = import_ede_variables(ai1_bo2(), "10.0.0.7", t);
  // The existing row ends at 1019 + 4 = 1023, the last byte of the array. BO 2 needs one byte and
  // still fits, in the table row AI 1 did not use.
  EXPECT_EQ(out.read_past_end, 1);  // AI 1: four bytes from 1023
  EXPECT_EQ(out.read_rows, 1);
  EXPECT_EQ(t.read.cell(2, read_col::Mnemonic), "BO2 - desc");
  EXPECT_EQ(t.read.cell(2, read_col::Position), "1023");
  EXPECT_EQ(import_map_notice(out, t),
            "1 read row(s) and 0 write row(s) were not imported: they would run past byte 1023 of the shared array.");

  BACnetAccessTables empty;
  const auto both = import_ede_variables(ai1_bo2(), "10.0.0.7", empty);
  EXPECT_EQ(both.write_rows, 1);
  // Read row AI 1 fills bytes 0-3 and write row BO 2 sends byte 0, so these two meet. Read row BO
  // 2 at byte 4 meets nothing and is not counted.
  EXPECT_EQ(import_map_notice(both, empty),
            "2 of the new rows meet a row of their own side in the shared array (a read row fills the bytes a write "
            "row sends). The Byte Map lists them.");
}

TEST(EdeImport, WithoutAnAddressColumnTheObjectTypeIsTheKey) {
  BACnetAccessTables t;
  // With this type the address cells stay blank. If they decided which rows are free, the second
  // import would start at row 1 again.
  t.bacnet_type = 3;
  import_ede_variables(ai1_bo2(), "", t);
  import_ede_variables(ai1_bo2(), "", t);
  EXPECT_EQ(table_length(t.read, 3), 4);
  // The fourth row starts behind 4 + 1 + 4 bytes, so positions also continue across both imports.
  EXPECT_EQ(t.read.cell(4, read_col::Position), "9");
}

}  // namespace
}  // namespace mosaicor
