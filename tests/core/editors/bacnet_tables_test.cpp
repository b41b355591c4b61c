#include <gtest/gtest.h>

#include "core/editors/row_operations.h"
#include "core/editors/bacnet_tables.h"
#include "core/project/project_files.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

// gtest builds a new fixture for each test, so the tables start as constructed and no document is
// left from another test.
struct BACnetTablesTest : ::testing::Test {
  // Replaces the whole file with the given elements, so an element left out here is truly missing
  // from the document.
  void write_par_gen(const std::string& children) {
    test::write_file(dir.path() / "ParGen.xml", "<ParGen>" + children + "</ParGen>");
  }
  void write_document(const std::string& read_rows, const std::string& write_rows = "") {
    test::write_file(dir.path() / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>" + read_rows + "</BACnet_Read><BACnet_Write>" +
                         write_rows + "</BACnet_Write></BACnet_Master_Access>");
  }
  // Both paths are passed whether or not the files exist; a test gets the missing-file behaviour
  // by not writing the file.
  BACnetShowOutcome show() { return Show_BACnet_Tables(tables, document_path(dir.str(), kParGenFile),
                                                             document_path(dir.str(), kBACnetAccessFile)); }
  void fill_read(int row, const std::string& address) {
    tables.read.set_cell(row, read_col::Address, address);
    tables.read.set_cell(row, read_col::Mnemonic, "row " + address);
  }

  test::TempDir dir;
  BACnetAccessTables tables;
};

TEST_F(BACnetTablesTest, ShapeHeadersAndHiddenColumns) {
  // Row 0 holds the headers, so 513 rows leave rows 1 to 512 for data. show() has not run:
  // construction alone gives this shape.
  EXPECT_EQ(tables.read.row_count(), 513);
  EXPECT_EQ(tables.read.column_count(), 20);
  EXPECT_EQ(tables.write.column_count(), 24);
  EXPECT_EQ(tables.read.cell(0, 0), "N");
  EXPECT_EQ(tables.read.cell(0, read_col::Conversion), "Convertion");
  EXPECT_EQ(tables.write.cell(0, write_col::OnChange), "Change");
  EXPECT_EQ(tables.write.cell(0, write_col::Mnemonic), "Mnemonic");
  for (int c : {read_col::Swap, read_col::FloatToInt, read_col::MoltFactor})
    EXPECT_TRUE(tables.read.column(c).hidden) << c;
  for (int c : {write_col::Swap, write_col::IntToFloat, write_col::MoltFactor})
    EXPECT_TRUE(tables.write.column(c).hidden) << c;
  EXPECT_EQ(tables.read.column(read_col::Position).items.size(), 1024u);
  EXPECT_EQ(tables.write.column(write_col::ObjectType).items.size(), 10u);
}

TEST_F(BACnetTablesTest, MissingParGenAndDocumentGiveEmptyBACnetIPTables) {
  // Old text in a row that no document fills: the loop below finds it if the showing does not
  // clear the table.
  tables.read.set_cell(7, read_col::Mnemonic, "left from last time");
  const BACnetShowOutcome out = show();
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0], "Select the BACnet Type in the \"Set Communication\" section");
  EXPECT_EQ(tables.bacnet_type, 0);
  EXPECT_EQ(tables.read.cell(0, read_col::Address), "IP Address");
  EXPECT_TRUE(tables.read.column(read_col::Conversion).hidden);  // map type counts as 1
  // ASSERT leaves the test at the first wrong row, which avoids hundreds of repeated failures.
  for (int r = 1; r <= 512; ++r) {
    ASSERT_EQ(tables.read.cell(r, read_col::Enable), "Y");
    ASSERT_EQ(tables.write.cell(r, write_col::Enable), "Y");
    ASSERT_EQ(tables.read.cell(r, read_col::Mnemonic), "");
  }
  // Every data row has Enable "Y" by now, yet the length is 0, because defaults in other columns
  // do not make a row used; the key cell does.
  EXPECT_EQ(table_length(tables.read, 0), 0);
}

TEST_F(BACnetTablesTest, BACnetTypeDecidesAddressHeaderAndKeyColumn) {
  // The map type is given as 0 here so that the conversion column stays visible; the showing
  // without ParGen.xml hides it.
  write_par_gen("<BACnet_Master_Type>1</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType>");
  EXPECT_TRUE(show().messages.empty());
  EXPECT_EQ(tables.read.cell(0, read_col::Address), "Slave ID");
  EXPECT_EQ(tables.write.cell(0, write_col::Address), "Slave ID");
  EXPECT_FALSE(tables.read.column(read_col::Conversion).hidden);

  // Type 3 has no use for an address, so that column is hidden in both tables and can no longer
  // mark where a table ends.
  write_par_gen("<BACnet_Master_Type>3</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType>");
  show();
  EXPECT_TRUE(tables.read.column(read_col::Address).hidden);
  EXPECT_TRUE(tables.write.column(write_col::Address).hidden);
  EXPECT_TRUE(tables.write.column(write_col::Conversion).hidden);
  tables.read.set_cell(1, read_col::ObjectType, "Analog Input");
  EXPECT_EQ(table_length(tables.read, tables.bacnet_type), 1);  // the object type is the key

  write_par_gen("<SNMP_MapType>0</SNMP_MapType>");  // the type element is missing
  // The type falls back to 0 and the message returns; the 3 of the showing before must not stay in
  // the tables.
  EXPECT_EQ(show().messages.size(), 1u);
  EXPECT_EQ(tables.bacnet_type, 0);
}

TEST_F(BACnetTablesTest, LoadsCellsUnchangedWithWindowDefaultsAndSavesUpToTheFirstBlankKey) {
  write_par_gen("<BACnet_Master_Type>0</BACnet_Master_Type>");
  // Row 1 has odd but present values, row 2 only its key, row 3 a blank key, and row 4 lies behind
  // that gap. Loading keeps all four, while saving stops before row 3.
  write_document("<row Enable='N' IP_Address_Slave_ID=' 10.0.0.1 ' Instance='x' Mnemonic='first'/>"
                 "<row IP_Address_Slave_ID='10.0.0.2'/>"
                 "<row IP_Address_Slave_ID=''/>"
                 "<row IP_Address_Slave_ID='10.0.0.4' Mnemonic='behind the gap'/>",
                 "<row IP_Address_Slave_ID='10.0.0.9' OnTimer='Y' ConvertFrom='Int to Float'/>");
  ASSERT_TRUE(show().messages.empty());
  EXPECT_EQ(tables.read.cell(1, read_col::Enable), "N");
  EXPECT_EQ(tables.read.cell(1, read_col::Address), " 10.0.0.1 ");
  EXPECT_EQ(tables.read.cell(1, read_col::Instance), "x");
  // Row 2 gave only an address, so these three values are the defaults for absent attributes.
  EXPECT_EQ(tables.read.cell(2, read_col::Enable), "Y");
  EXPECT_EQ(tables.read.cell(2, read_col::EnDest), "N");
  EXPECT_EQ(tables.read.cell(2, read_col::Conversion), "None");
  EXPECT_EQ(tables.read.cell(4, read_col::Mnemonic), "behind the gap");
  EXPECT_EQ(tables.write.cell(1, write_col::OnChange), "N");
  EXPECT_EQ(tables.write.cell(1, write_col::OnTimer), "Y");
  EXPECT_EQ(tables.write.cell(1, write_col::Conversion), "Int to Float");

  tables.read.set_cell(1, read_col::Swap, "Y");  // hidden columns are never saved
  tables.read.set_cell(1, read_col::MoltFactor, "10");
  ASSERT_TRUE(Save_BACnet_Tables(tables, document_path(dir.str(), kBACnetAccessFile)));
  auto doc = BACnetAccessDocument::load_file(document_path(dir.str(), kBACnetAccessFile));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->read_rows().size(), 2u);  // row 3 ends the table; row 4 is lost
  EXPECT_EQ(doc->read_rows()[0][read_attr::Address], " 10.0.0.1 ");
  EXPECT_EQ(doc->read_rows()[0][read_attr::Enable], "N");
  EXPECT_EQ(doc->read_rows()[1][read_attr::ConvertFrom], "None");
  ASSERT_EQ(doc->write_rows().size(), 1u);
  // Looks at the raw text, because a parsed document would not reveal an attribute its reader
  // ignores.
  EXPECT_EQ(test::read_file(document_path(dir.str(), kBACnetAccessFile)).find("Swap"), std::string::npos);
}

TEST_F(BACnetTablesTest, DeleteAndInsertRow) {
  // Gives every row Enable "Y", so that the blank Enable of a row freshly added by a delete or an
  // insert can be told from an ordinary empty row.
  show();
  for (int r = 1; r <= 3; ++r) fill_read(r, std::to_string(r));
  // The rows below move up by one, and row 512 becomes blank without the usual defaults. Column 0
  // is not moved: it still shows the row's own number.
  Delete_Row(tables.read, 1);
  EXPECT_EQ(tables.read.cell(1, read_col::Address), "2");
  EXPECT_EQ(tables.read.cell(2, read_col::Address), "3");
  EXPECT_EQ(tables.read.cell(3, read_col::Address), "");
  EXPECT_EQ(tables.read.cell(512, read_col::Enable), "");
  EXPECT_EQ(tables.read.cell(512, 0), "512");
  EXPECT_EQ(bacnet_delete_row_question(3), "Are you sure to delete the Row number 3");

  for (int r = 1; r <= 3; ++r) fill_read(r, std::to_string(r));
  // Address 2 moves from row 2 to 3 and address 3 from row 3 to 4, leaving row 2 blank.
  Insert_Row(tables.read, 2);
  EXPECT_EQ(tables.read.cell(2, read_col::Enable), "");
  EXPECT_EQ(tables.read.cell(3, read_col::Address), "2");
  EXPECT_EQ(tables.read.cell(4, read_col::Address), "3");
  // The inserted row has a blank key and so ends the table: only row 1 would be saved until an
  // address is entered in row 2.
  EXPECT_EQ(read_rows_to_save(tables).size(), 1u);
}

TEST_F(BACnetTablesTest, OversizedAndMalformedDocuments) {
  std::string rows;
  for (int i = 0; i < 530; ++i) rows += "<row IP_Address_Slave_ID='10.0.0." + std::to_string(i % 250) + "'/>";
  write_document(rows);
  const BACnetShowOutcome big = show();
  EXPECT_EQ(big.rows_left_out, 18);
  EXPECT_EQ(tables.read.cell(512, read_col::Address), "10.0.0.11");

  write_document("<row");
  const BACnetShowOutcome bad = show();
  EXPECT_FALSE(bad.document);
  EXPECT_NE(bad.messages.back().find("XML error"), std::string::npos) << bad.messages.back();
  EXPECT_EQ(tables.read.cell(1, read_col::Address), "");  // nothing of the last showing is left
}

TEST_F(BACnetTablesTest, HintShowsTheExpectedByteCountOverNByte) {
  tables.read.set_cell(1, read_col::ObjectType, "Analog Input");
  tables.read.set_cell(1, read_col::Property, "Present Value (85)");
  EXPECT_EQ(Str_Hint_Read(tables.read, 1, read_col::NByte), "4");
  // Same object type, other property: the expected count drops from 4 to 2, so the hint depends on
  // the property too.
  tables.read.set_cell(1, read_col::Property, "Object Type (79)");
  EXPECT_EQ(Str_Hint_Read(tables.read, 1, read_col::NByte), "2");
  // Other columns and the header row have no hint, even though the row itself is filled in.
  EXPECT_EQ(Str_Hint_Read(tables.read, 1, read_col::Property), "");
  EXPECT_EQ(Str_Hint_Read(tables.read, 0, read_col::NByte), "");
}

}  // namespace
}  // namespace mosaicor
