/*
 * Follows the SNMP read and write tables from the XML document into the grids and back.
 * Show_SNMP_Tables resets the grids and fills them from the document; edits then go through
 * set_cell and the row functions, and Save_SNMP_Tables writes each table up to its first empty
 * Community Name. Cells, column hiding, hints and copy flags live together in one SnmpTables
 * object, so a second showing or a change of map type affects what later calls on it return.
 */
#include <gtest/gtest.h>

#include "core/editors/snmp_tables.h"
#include "core/project/par_gen.h"
#include "tests/support/numbered.h"
#include "tests/support/test_support.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

namespace rc = snmp_read_col;
namespace wc = snmp_write_col;

// GoogleTest builds a new fixture for each test, so each starts with its own directory and
// untouched grids.
class SnmpTablesTest : public ::testing::Test {
 protected:
  std::string doc_path() const { return (dir.path() / "SNMP_Trap.xml").string(); }
  std::string par_gen_path() const { return (dir.path() / "ParGen.xml").string(); }
  void write_doc(const std::string& xml) { test::write_file(doc_path(), xml); }
  // Stands for one showing of the window. Without a call of write_doc first there is no trap
  // document, which counts as a new project and succeeds. Map type 1, the default, is the one with
  // the Conversion columns shown.
  Status show(int map_type = 1) {
    return Show_SNMP_Tables(tables, test::write_map_type(dir.path(), map_type), doc_path());
  }

  test::TempDir dir;
  SnmpTables tables;
};

TEST_F(SnmpTablesTest, GridsHaveTheWindowsColumns) {
  // Column 0 holds the row number, so 15 and 10 mean 14 and 9 data columns; data_row_count leaves
  // out the header row.
  EXPECT_EQ(tables.read.column_count(), 15);
  EXPECT_EQ(tables.write.column_count(), 10);
  EXPECT_EQ(tables.read.data_row_count(), 256);
  EXPECT_EQ(tables.write.data_row_count(), 256);
  EXPECT_EQ(tables.read.cell(0, 0), "N");
  EXPECT_EQ(tables.read.cell(0, rc::Conversion), "Conversion");
  EXPECT_EQ(tables.read.cell(0, rc::Mnemonic), "Mnemonic");
  EXPECT_EQ(tables.write.cell(0, wc::Description), "Description");
  EXPECT_EQ(tables.read.column(rc::Community_Name).kind, ColumnKind::Combo);
  EXPECT_EQ(tables.read.column(rc::Community_Name).items, (std::vector<std::string>{"Public", "Private"}));
  EXPECT_EQ(tables.read.column(rc::Community_Name).max_length, 15);
  EXPECT_EQ(tables.write.column(wc::Description).max_length, 15);
  EXPECT_EQ(tables.read.column(rc::On_Timer).kind, ColumnKind::CheckBox);
  EXPECT_EQ(tables.write.column(wc::Conversion).items,
            (std::vector<std::string>{"None", "Float", "Float * 10", "Float * 100"}));
  ASSERT_TRUE(show());
  EXPECT_EQ(tables.read.column(rc::Position).items.size(), 1024u);
  EXPECT_EQ(tables.write.column(wc::Position).items.back(), "1023");
  EXPECT_EQ(tables.write.column(wc::Bit).items.size(), 8u);
}

TEST_F(SnmpTablesTest, FreshProjectShowsNumberedEnabledRowsAndSavesEmptyTables) {
  ASSERT_TRUE(show());
  for (int r : {1, 128, 256}) {
    EXPECT_EQ(tables.read.cell(r, 0), std::to_string(r));
    EXPECT_EQ(tables.read.cell(r, rc::Enable), "Y");
    EXPECT_EQ(tables.write.cell(r, wc::Enable), "Y");
    // An initial row has an empty On_Change, whereas a row loaded without that attribute gets N.
    EXPECT_EQ(tables.read.cell(r, rc::On_Change), "");
  }
  // All 256 rows are enabled, but none has a Community Name, so both sections are written empty.
  ASSERT_TRUE(Save_SNMP_Tables(tables, doc_path()));
  EXPECT_EQ(test::read_file(doc_path()),
            "<SNMP_Trap>\n  <SNMP_Trap_Read />\n  <SNMP_Trap_Write />\n</SNMP_Trap>\n<!--SW_VERSION = 1.203-->\n");
}

TEST_F(SnmpTablesTest, LoadingFillsRowsByPositionWithTheWindowsDefaults) {
  // The section and the order within it place a row, not the element name: the element called
  // anything becomes write row 2. The write section may also stand before the read section.
  write_doc(
      "<SNMP_Trap><SNMP_Trap_Write>"
      "<row Community_Name='Private' Type='Int' Position='5'/>"
      "<anything Enable='N' Conversion='Float'/>"
      "</SNMP_Trap_Write><SNMP_Trap_Read>"
      "<row Community_Name='Public' Time='100'/>"
      "<row Enable='N' On_Change='Y' On_Command='y' On_Timer='Y' Description='x' Mnemonic='note'/>"
      "</SNMP_Trap_Read></SNMP_Trap>");
  ASSERT_TRUE(show());
  const CellTable& r = tables.read;
  EXPECT_EQ(r.cell(1, rc::Enable), "Y");
  EXPECT_EQ(r.cell(1, rc::Community_Name), "Public");
  // A loaded row gets defaults for missing attributes: Y for Enable, N for the three triggers,
  // None for Conversion and empty text for Type.
  EXPECT_EQ(r.cell(1, rc::On_Change), "N");
  EXPECT_EQ(r.cell(1, rc::On_Command), "N");
  EXPECT_EQ(r.cell(1, rc::On_Timer), "N");
  EXPECT_EQ(r.cell(1, rc::Time), "100");
  EXPECT_EQ(r.cell(1, rc::Type), "");
  EXPECT_EQ(r.cell(1, rc::Conversion), "None");
  EXPECT_EQ(r.cell(2, rc::Enable), "N");
  EXPECT_EQ(r.cell(2, rc::On_Command), "y");
  EXPECT_EQ(r.cell(2, rc::Mnemonic), "note");
  EXPECT_EQ(r.cell(3, rc::Enable), "Y");  // initial row
  EXPECT_EQ(r.cell(3, rc::Conversion), "");
  const CellTable& w = tables.write;
  EXPECT_EQ(w.cell(1, wc::Position), "5");
  EXPECT_EQ(w.cell(1, wc::Conversion), "None");
  EXPECT_EQ(w.cell(2, wc::Conversion), "Float");
  // Numbering counts enabled rows only.
  EXPECT_EQ(r.cell(1, 0), "1");
  EXPECT_EQ(r.cell(2, 0), "");
  EXPECT_EQ(r.cell(3, 0), "2");
  EXPECT_EQ(w.cell(2, 0), "");
  // 256 rows less the disabled row 2 make 255 the last number.
  EXPECT_EQ(w.cell(256, 0), "255");
}

TEST_F(SnmpTablesTest, ReadErrorLeavesInitialRows) {
  // The first document is cut off, and the other two lack one of the sections.
  for (const char* bad : {"<SNMP_Trap><SNMP_Trap_Read>", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>",
                          "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>"}) {
    write_doc(bad);
    // This text has to vanish although loading fails: the grids are reset on the failing path too,
    // so nothing of an earlier state stays visible.
    tables.read.set_cell(1, rc::Community_Name, "Stale");
    const Status s = show();
    EXPECT_FALSE(s) << bad;
    EXPECT_EQ(tables.read.cell(1, rc::Community_Name), "") << bad;
    EXPECT_EQ(tables.read.cell(1, 0), "1");
  }
}

TEST_F(SnmpTablesTest, RowsBeyondTheGridAreDropped) {
  std::string xml = "<SNMP_Trap><SNMP_Trap_Read>";
  // Of these 300 rows 44 find no place. Loading still succeeds, and the next save writes 256, so
  // the surplus is then gone from the file.
  for (int i = 1; i <= 300; ++i) xml += "<row Community_Name='c" + std::to_string(i) + "'/>";
  write_doc(xml + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  ASSERT_TRUE(show());
  EXPECT_EQ(tables.read.cell(256, rc::Community_Name), "c256");
  ASSERT_TRUE(Save_SNMP_Tables(tables, doc_path()));
  auto doc = read_snmp_trap_document(doc_path());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->read.size(), 256u);
}

TEST_F(SnmpTablesTest, SaveStopsAtFirstEmptyCommunityNameAndKeepsTextsUnchanged) {
  ASSERT_TRUE(show(0));
  CellTable& r = tables.read;
  // Collecting the rows does not validate them: the disabled row 2, its padded name and the
  // position abc are taken as typed. The blank name in row 3 counts as empty and ends the table,
  // so the filled row 4 is left out.
  r.set_cell(1, rc::Community_Name, "Public");
  r.set_cell(1, rc::Type, "Int");
  r.set_cell(1, rc::Conversion, "Float * 10");  // hidden column: still saved
  r.set_cell(2, rc::Enable, "N");
  r.set_cell(2, rc::Community_Name, " x ");
  r.set_cell(2, rc::Position, "abc");
  r.set_cell(3, rc::Community_Name, " ");
  r.set_cell(4, rc::Community_Name, "Lost");
  tables.write.set_cell(1, wc::Community_Name, "Private");
  tables.write.set_cell(1, wc::Mnemonic, "a & b");
  const SnmpTrapDocument doc = snmp_tables_document(tables);
  ASSERT_EQ(doc.read.size(), 2u);
  EXPECT_EQ(doc.read[0].get(SnmpAttr::Conversion), "Float * 10");
  EXPECT_EQ(doc.read[0].get(SnmpAttr::Type), "Int");
  EXPECT_EQ(doc.read[1].get(SnmpAttr::Community_Name), " x ");
  EXPECT_EQ(doc.read[1].get(SnmpAttr::Position), "abc");
  EXPECT_EQ(doc.read[1].get(SnmpAttr::Description), "");
  ASSERT_EQ(doc.write.size(), 1u);
  EXPECT_EQ(doc.write[0].get(SnmpAttr::Mnemonic), "a & b");
  // The write table has no Time column, so there is no value at all, unlike the empty Description
  // above, which is present.
  EXPECT_FALSE(doc.write[0].get(SnmpAttr::Time).has_value());

  // Through the file and back into the grids.
  ASSERT_TRUE(Save_SNMP_Tables(tables, doc_path()));
  SnmpTables again;
  ASSERT_TRUE(Show_SNMP_Tables(again, test::write_map_type(dir.path(), 0), doc_path()));
  // Rows 1 and 2 come back cell for cell: an attribute saved as empty text stays empty and does
  // not take the default of a missing one. Row 3 is in its initial state, Y in column 1 and the
  // rest empty.
  for (int row = 1; row <= 3; ++row)
    for (int c = 1; c < again.read.column_count(); ++c)
      EXPECT_EQ(again.read.cell(row, c), row < 3 ? r.cell(row, c) : (c == 1 ? "Y" : "")) << row << "," << c;
}

TEST_F(SnmpTablesTest, HideColumnsByMapType) {
  struct Case {
    int map_type;
    bool shown;
    int read_width, write_width;
    std::size_t read_hints, write_hints;
    int read_last_hint, write_last_hint;
  };
  // Of these types only 1 shows Conversion. Hiding it widens Mnemonic by 100, from 130 to 230 and
  // from 500 to 600, and takes one hint out of each list, so the last hint still belongs to
  // Mnemonic.
  const Case cases[] = {{1, true, 130, 500, 14, 9, 2551, 2559}, {0, false, 230, 600, 13, 8, 2551, 2559},
                        {2, false, 230, 600, 13, 8, 2551, 2559}};
  for (const Case& c : cases) {
    // Hiding a column must keep its texts, since they are saved even while hidden.
    tables.read.set_cell(5, rc::Conversion, "Float");
    Hide_Columns(tables, c.map_type);
    EXPECT_EQ(tables.conversion_shown(), c.shown);
    EXPECT_EQ(tables.read.column(rc::Conversion).hidden, !c.shown);
    EXPECT_EQ(tables.write.column(wc::Conversion).hidden, !c.shown);
    EXPECT_EQ(tables.read.cell(5, rc::Conversion), "Float");
    EXPECT_EQ(tables.read.column(rc::Mnemonic).width, c.read_width);
    EXPECT_EQ(tables.write.column(wc::Mnemonic).width, c.write_width);
    EXPECT_EQ(tables.Hint_SNMP_Read.size(), c.read_hints);
    EXPECT_EQ(tables.Hint_SNMP_Write.size(), c.write_hints);
    EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Read, 0, rc::Mnemonic), texts::tr(c.read_last_hint));
    EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Write, 0, wc::Mnemonic), texts::tr(c.write_last_hint));
    EXPECT_EQ(tables.read.column(rc::Mnemonic).hint, texts::tr(c.read_last_hint));
  }
  // The loop ended with type 2, so type 1 has to be applied again to bring the Conversion hints
  // back.
  Hide_Columns(tables, 1);
  EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Read, 0, rc::Conversion), texts::tr(2583));
  EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Write, 0, wc::Conversion), texts::tr(2584));
  EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Write, 0, wc::Position), texts::tr(2555));
  EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Read, 0, rc::Enable), texts::tr(2539));
  EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Read, 1, rc::Enable), "");
  EXPECT_EQ(snmp_header_hint(tables, SnmpTable::Read, 0, 0), "");
  // Set_Lang leaves the Conversion hints out until the next showing.
  Set_Lang(tables);
  EXPECT_EQ(tables.Hint_SNMP_Read.size(), 13u);
}

TEST_F(SnmpTablesTest, MapTypeAsThisWindowReadsIt) {
  struct Case {
    const char* par_gen;  // nullptr: no file
    int expected;
  };
  // An absent or cut-off file gives 1, but a complete one with no number for the map type gives 0.
  // A 2 is returned as it stands.
  const Case cases[] = {{nullptr, 1},
                        {"<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 0},
                        {"<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", 1},
                        {"<ParGen><SNMP_MapType>2</SNMP_MapType></ParGen>", 2},
                        {"<ParGen><SNMP_MapType>abc</SNMP_MapType></ParGen>", 0},
                        {"<ParGen><Other>1</Other></ParGen>", 0},
                        {"<!-- no root --><ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", 0},
                        {"<ParGen><SNMP_MapType>1</SNMP_MapType>", 1}};
  for (const Case& c : cases) {
    // Clears the file of the previous case; when there is none, as in the first round, remove just
    // returns false.
    std::filesystem::remove(par_gen_path());
    if (c.par_gen) test::write_file(par_gen_path(), c.par_gen);
    EXPECT_EQ(table_window_map_type(par_gen_path()), c.expected) << (c.par_gen ? c.par_gen : "no file");
  }
}

TEST_F(SnmpTablesTest, IndexRowBuildAndEnableClicks) {
  ASSERT_TRUE(show());
  // Setting a cell does not renumber; a click in the Enable column does. Lower-case letters count
  // as well: n takes row 1 out and y keeps row 3 in, so rows 2 and 3 become 1 and 2.
  tables.write.set_cell(1, wc::Enable, "n");
  tables.write.set_cell(3, wc::Enable, "y");
  snmp_check_box_clicked(tables, SnmpTable::Write, wc::Conversion);  // not the Enable column
  EXPECT_EQ(tables.write.cell(1, 0), "1");
  snmp_check_box_clicked(tables, SnmpTable::Write, wc::Enable);
  EXPECT_EQ(tables.write.cell(1, 0), "");
  EXPECT_EQ(tables.write.cell(2, 0), "1");
  EXPECT_EQ(tables.write.cell(3, 0), "2");
  EXPECT_EQ(tables.read.cell(1, 0), "1");
}

TEST_F(SnmpTablesTest, PasteNeedsACopyInTheSameTableDuringThisShowing) {
  ASSERT_TRUE(show());
  // One buffer serves both tables, so flags in SnmpTables record which table the last copy came
  // from, and a paste into the other one is refused.
  CopiedRow buffer;
  const auto yes = [] { return true; };
  tables.read.set_cell(1, rc::Community_Name, "Public");
  EXPECT_EQ(snmp_paste_row(tables, SnmpTable::Read, 2, buffer, yes), PasteOutcome::NotCopied);

  snmp_copy_row(tables, SnmpTable::Read, 1, buffer);
  EXPECT_EQ(snmp_paste_row(tables, SnmpTable::Write, 2, buffer, yes), PasteOutcome::NotCopied);
  EXPECT_EQ(snmp_paste_row(tables, SnmpTable::Read, 2, buffer, yes), PasteOutcome::Pasted);
  EXPECT_EQ(tables.read.cell(2, rc::Community_Name), "Public");

  // A copy in the write table takes the read table's permission away; the column counts differ.
  snmp_copy_row(tables, SnmpTable::Write, 1, buffer);
  EXPECT_EQ(snmp_paste_row(tables, SnmpTable::Read, 3, buffer, yes), PasteOutcome::NotCopied);
  EXPECT_TRUE(tables.Do_Copy_In_Write);
  snmp_copy_row(tables, SnmpTable::Read, 1, buffer);
  // Hiding leaves the copy flag set, so the paste gets as far as the count check: 14 texts copied
  // against 13 columns now shown.
  Hide_Columns(tables, 0);  // one shown column fewer than the copied row
  EXPECT_EQ(snmp_paste_row(tables, SnmpTable::Read, 3, buffer, yes), PasteOutcome::CountMismatch);

  // A new showing clears the flags; the shared buffer stays.
  ASSERT_TRUE(show());
  EXPECT_EQ(snmp_paste_row(tables, SnmpTable::Read, 3, buffer, yes), PasteOutcome::NotCopied);
  EXPECT_FALSE(buffer.empty());
}

TEST_F(SnmpTablesTest, InsertAtRowOneOfAFullTableLosesRow256) {
  ASSERT_TRUE(show());
  for (int r = 1; r <= 256; ++r) tables.read.set_cell(r, rc::Community_Name, test::numbered("c", r));
  // The table does not grow: c255 moves to row 256 and c256 is lost. The new row is blank, Enable
  // included, so the 255 filled rows below it are no longer saved until row 1 gets a Community
  // Name.
  Insert_Row(tables.table(SnmpTable::Read), 1);
  EXPECT_EQ(tables.read.cell(1, rc::Enable), "");
  EXPECT_EQ(tables.read.cell(1, rc::Community_Name), "");
  EXPECT_EQ(tables.read.cell(256, rc::Community_Name), "c255");
  EXPECT_EQ(snmp_tables_document(tables).read.size(), 0u);  // saving stops at the new row
  EXPECT_EQ(snmp_delete_row_question(7), "Are you sure to delete the Row number 7");
}

}  // namespace
}  // namespace mosaicor
