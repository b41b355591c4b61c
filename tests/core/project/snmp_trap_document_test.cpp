/*
 * Checks the trip of the SNMP trap tables between XML text and SnmpTrapDocument, which holds one
 * list of read rows and one of write rows. Parsing keeps a missing attribute apart from an empty
 * one; writing puts out the full attribute set of a row's table, so that difference ends with the
 * first save. A missing file gives two empty lists, while an existing text needs both tables. The
 * last test sets a write fault injector that outlives the call and has to be removed again.
 */
#include <gtest/gtest.h>

#include "core/common/atomic_file.h"
#include "core/project/snmp_trap_document.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

TEST(SnmpTrapDocument, ReaderFindsTablesByNameAndRowsByPosition) {
  // The tables stand in reverse order behind a foreign element, and the rows are named w, row and
  // item: tables are found by name, rows by their place. The comment between two rows takes no
  // index, so item is read[1].
  auto doc = parse_snmp_trap_document(
      "<SNMP_Trap><Other/><SNMP_Trap_Write><w Enable='Y' Type='int' On_Change='Y' IP_Address='1.2.3.4'/>"
      "</SNMP_Trap_Write><SNMP_Trap_Read><row Enable='y' Description=''/><!-- note --><item/>"
      "</SNMP_Trap_Read></SNMP_Trap><!--SW_VERSION = 1.203-->");
  ASSERT_TRUE(doc) << doc.error();
  ASSERT_EQ(doc->read.size(), 2u);
  EXPECT_EQ(doc->read[0].get(SnmpAttr::Enable), "y");
  EXPECT_EQ(doc->read[0].get(SnmpAttr::Description), "");   // present and empty
  EXPECT_FALSE(doc->read[0].get(SnmpAttr::Type).has_value());  // missing
  EXPECT_FALSE(doc->read[1].get(SnmpAttr::Enable).has_value());
  ASSERT_EQ(doc->write.size(), 1u);
  EXPECT_EQ(doc->write[0].get(SnmpAttr::Type), "int");
  // Write rows have no trap attributes, whatever the document holds.
  EXPECT_FALSE(doc->write[0].get(SnmpAttr::On_Change).has_value());
  EXPECT_FALSE(doc->write[0].get(SnmpAttr::IP_Address).has_value());
}

TEST(SnmpTrapDocument, UnreadableDocumentsGiveAMessage) {
  const char* bad[] = {
      "<SNMP_Trap><SNMP_Trap_Read></SNMP_Trap>",                   // not well-formed
      "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>",                  // no write table
      "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>",                 // no read table
      "<!-- first --><SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>",  // root is a comment
      "",
  };
  for (const char* text : bad) {
    auto doc = parse_snmp_trap_document(text);
    EXPECT_FALSE(doc) << text;
    // EXPECT_FALSE lets the loop go on, so error() is asked for only when the parse really failed.
    if (!doc) {
      EXPECT_FALSE(doc.error().empty());
    }
  }
  auto missing_write = parse_snmp_trap_document("<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
  EXPECT_NE(missing_write.error().find("SNMP_Trap_Write"), std::string::npos);
}

TEST(SnmpTrapDocument, MissingFileIsAnEmptyTablePair) {
  test::TempDir dir;
  auto doc = read_snmp_trap_document((dir.path() / "SNMP_Trap.xml").string());
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->read.empty());
  EXPECT_TRUE(doc->write.empty());
}

TEST(SnmpTrapDocument, WriterPutsAttributesInOrderRootFirstThenTheComment) {
  SnmpTrapDocument doc;
  SnmpDocRow& r = doc.read.emplace_back();
  // With its own name as its value, an attribute in the wrong place shows up in the expected text.
  // Conversion is then set a second time, and the later value wins.
  for (SnmpAttr a : kSnmpReadAttrs) r.set(a, snmp_attr_name(a));
  r.set(SnmpAttr::Conversion, "Float * 10");
  SnmpDocRow& w = doc.write.emplace_back();
  w.set(SnmpAttr::Enable, "N");
  w.set(SnmpAttr::Time, "5");  // not an attribute of write rows
  const std::string text = snmp_trap_document_text(doc);
  // The read row has 14 attributes. The write row has 9, without On_Change, On_Command, On_Timer,
  // Time and IP_Address, so the Time set above is dropped. Attributes that were not set come out
  // as empty texts.
  EXPECT_EQ(text,
            "<SNMP_Trap>\n"
            "  <SNMP_Trap_Read>\n"
            "    <row Enable=\"Enable\" Community_Name=\"Community_Name\" Type=\"Type\" On_Change=\"On_Change\" "
            "On_Command=\"On_Command\" On_Timer=\"On_Timer\" Time=\"Time\" Position=\"Position\" Bit=\"Bit\" "
            "NumBits=\"NumBits\" Description=\"Description\" IP_Address=\"IP_Address\" Conversion=\"Float * 10\" "
            "Mnemonic=\"Mnemonic\" />\n"
            "  </SNMP_Trap_Read>\n"
            "  <SNMP_Trap_Write>\n"
            "    <row Enable=\"N\" Community_Name=\"\" Type=\"\" Position=\"\" Bit=\"\" NumBits=\"\" Description=\"\" "
            "Conversion=\"\" Mnemonic=\"\" />\n"
            "  </SNMP_Trap_Write>\n"
            "</SNMP_Trap>\n"
            "<!--SW_VERSION = 1.203-->\n");
}

TEST(SnmpTrapDocument, RoundTripKeepsTextsAndAFailedSaveKeepsTheOldFile) {
  test::TempDir dir;
  const std::string path = (dir.path() / "SNMP_Trap.xml").string();
  SnmpTrapDocument doc;
  SnmpDocRow& r = doc.read.emplace_back();
  r.set(SnmpAttr::Mnemonic, "  <a & \"b\"> caf\xC3\xA9 ");
  r.set(SnmpAttr::Type, "String");
  ASSERT_TRUE(write_snmp_trap_document(doc, path));
  auto back = read_snmp_trap_document(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->read.size(), 1u);
  EXPECT_EQ(back->read[0].get(SnmpAttr::Mnemonic), "  <a & \"b\"> caf\xC3\xA9 ");
  // Enable was not set before saving, yet it comes back as an empty text and not as missing,
  // because the writer puts it out anyway.
  EXPECT_EQ(back->read[0].get(SnmpAttr::Enable), "");

  const std::string before = test::read_file(path);
  // Returning true makes the write step fail. The injector stays in force until it is set to
  // nullptr, so no ASSERT may stand between the two calls: it could leave the test early and break
  // later saves.
  set_write_fault_injector([](WriteStep step, const std::string&) { return step == WriteStep::Write; });
  EXPECT_FALSE(write_snmp_trap_document(SnmpTrapDocument{}, path));
  set_write_fault_injector(nullptr);
  EXPECT_EQ(test::read_file(path), before);
}

}  // namespace
}  // namespace mosaicor
