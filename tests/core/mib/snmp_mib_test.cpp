/*
 * Checks the MIB module made from the SNMP access document against a complete expected text, line
 * for line. Rows given as XML are saved to a temporary document and loaded as MIB objects, which
 * are then turned into text or written to a file and compared with what `module` builds. An
 * enabled read row gives a value line and a trap line, an enabled write row a value line only. The
 * remaining tests cover documents that cannot be loaded, a write that fails, and descriptions that
 * must be refused before any file appears.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/build_settings.h"
#include "core/common/atomic_file.h"
#include "core/mib/snmp_mib.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

// The module's fixed lines, with `read`, `write` and `traps` inserted where the object
// lines go.
std::string module(const std::vector<std::string>& read, const std::vector<std::string>& write,
                   const std::vector<std::string>& traps) {
  // Organization, contact and enterprise number come from the build settings, so the expected text
  // follows them when they change. A `std::string` is needed here because two string literals
  // cannot be joined with a plain pointer by `+`.
  const std::string org = build::kMibOrganization;
  // The uneven blanks, the tabs and the leading spaces are part of the expected text, since the
  // comparison is exact. Tidying them here would make the tests fail.
  std::vector<std::string> lines = {
      "GATEWAY DEFINITIONS ::= BEGIN",
      "IMPORTS",
      "       MODULE-IDENTITY,OBJECT-TYPE",
      "         FROM SNMPv2-SMI",
      "         DisplayString, TimeStamp",
      "         FROM SNMPv2-TC",
      "         enterprises",
      "         FROM RFC1155-SMI;",
      "",
      "identity MODULE-IDENTITY",
      "    LAST-UPDATED \"201701310000Z\"",
      "    ORGANIZATION \"" + org + "\"",
      "    CONTACT-INFO",
      std::string("\t \"") + build::kMibContact[0],
      std::string("    ") + build::kMibContact[1],
      std::string("    ") + build::kMibContact[2],
      std::string("    ") + build::kMibContact[3] + "\"",
      "    DESCRIPTION",
      "\t\"MIB objects for agent module \"",
      "    REVISION     \"201701310000Z\"",
      "    DESCRIPTION",
      "\t\"Corrected notification \"",
      "    REVISION     \"200202060000Z\"",
      "    DESCRIPTION",
      "\t\"First draft\"",
      "    ::= { velmora 2 }",
      std::string("velmora          OBJECT IDENTIFIER ::= { enterprises ") + build::kMibEnterprise + " }",
      "gateway OBJECT IDENTIFIER::= { velmora 1 }",
      "application OBJECT IDENTIFIER::= { gateway 1 }",
      "data OBJECT IDENTIFIER::= { application 1 }",
      "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 1}",
      "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 2}",
      "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" ::= { data 3}",
      "bufferin OBJECT IDENTIFIER::= { data 4 }",
      "bufferinblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.1\" ::= { bufferin 1 }",
      "bufferinblk2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.2\" ::= { bufferin 2 }",
      "bufferinblk3 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.3\" ::= { bufferin 3 }",
      "bufferinblk4 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.4\" ::= { bufferin 4 }",
      "bufferinblk5 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.5\" ::= { bufferin 5 }",
      "bufferinblk6 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.6\" ::= { bufferin 6 }",
      "bufferinblk7 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.7\" ::= { bufferin 7 }",
      "bufferinblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.8\" ::= { bufferin 8 }",
      " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }",
  };
  // Read objects go directly below their parent `bufferinval` and before the `bufferout` block;
  // write objects follow `bufferoutval` in the same way further down.
  lines.insert(lines.end(), read.begin(), read.end());
  const std::vector<std::string> out = {
      "bufferout OBJECT IDENTIFIER::= { data 5 }",
      "bufferoutblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.1\" ::= { bufferout 1 }",
      "bufferoutblk2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.2\" ::= { bufferout 2 }",
      "bufferoutblk3 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.3\" ::= { bufferout 3 }",
      "bufferoutblk4 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.4\" ::= { bufferout 4 }",
      "bufferoutblk5 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.5\" ::= { bufferout 5 }",
      "bufferoutblk6 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.6\" ::= { bufferout 6 }",
      "bufferoutblk7 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.7\" ::= { bufferout 7 }",
      "bufferoutblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.8\" ::= { bufferout 8 }",
      " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }",
  };
  lines.insert(lines.end(), out.begin(), out.end());
  lines.insert(lines.end(), write.begin(), write.end());
  lines.push_back("traps OBJECT IDENTIFIER::= { application 2 }");
  lines.push_back(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
  // Trap lines come last, below `trapsval`, and only END follows them.
  lines.insert(lines.end(), traps.begin(), traps.end());
  lines.push_back("END");
  std::string text;
  // Every line ends in CR LF, END included.
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

class SnmpMibTest : public ::testing::Test {
 protected:
  std::string doc_path() const { return (dir.path() / "SNMP_Trap.xml").string(); }
  // Saves the rows as a document and loads it back, replacing the document of an earlier call in
  // the same test. Both table elements are written even when there are no rows, because a document
  // without SNMP_Trap_Read is refused.
  MibObjects load(const std::string& read_rows, const std::string& write_rows = "") {
    test::write_file(doc_path(), "<SNMP_Trap><SNMP_Trap_Read>" + read_rows + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                     write_rows + "</SNMP_Trap_Write></SNMP_Trap>");
    auto objects = Load_MIB_Objects(doc_path());
    // EXPECT and not ASSERT: googletest's ASSERT macros return without a value, which does not
    // compile in a function that returns objects.
    EXPECT_TRUE(objects) << (objects ? "" : objects.error());
    // After a failed load the caller gets empty objects, so the test goes on with the failure
    // recorded and never reads a value that is not there.
    return objects ? *objects : MibObjects{};
  }
  test::TempDir dir;
};

TEST_F(SnmpMibTest, ExampleRowGivesValueAndTrapLines) {
  // One enabled row must come out twice, as the value `temp1` and as `trapval1`. Object numbers
  // start at 1, although the row's Position is 0.
  const MibObjects objects =
      load("<row Enable='Y' Community_Name='Public' Type='Int' Description='temp1' Position='0'/>");
  const std::string file = (dir.path() / "out.mib").string();
  ASSERT_TRUE(Write_MIB_File(objects, file));
  EXPECT_EQ(test::read_file(file),
            module({"temp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" ::= "
                    "{ bufferinval 1 }"},
                   {},
                   {"trapval1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" "
                    "::= { trapsval 1 }"}));
}

TEST_F(SnmpMibTest, NoEnabledRowsGiveTheFixedLinesOnly) {
  const std::string fixed = module({}, {}, {});
  // Three ways of not being enabled: "N", no Enable at all, and a small "n" in the write table.
  EXPECT_EQ(mib_module_text(load("<row Enable='N' Description='a'/><row Description='b'/>",
                                 "<row Enable='n' Type='Int'/>")),
            fixed);
  fs::remove(doc_path());
  // A missing document is a success without objects, unlike a damaged one, which is an error.
  auto none = Load_MIB_Objects(doc_path());  // no document at all
  ASSERT_TRUE(none);
  EXPECT_EQ(mib_module_text(*none), fixed);
}

TEST_F(SnmpMibTest, ObjectNumbersNamesAndSyntaxes) {
  // Numbers count enabled rows only: the third read row becomes object 2 because the row that is
  // off takes no number. Small "y" and "int" work like the capital forms. Without a Description
  // the name is made from the parent and the number, as in `bufferinval2`, and a row without a
  // Type becomes an OCTET STRING. The write rows add no trap lines.
  const MibObjects objects = load(
      "<row Enable='Y' Type='String' Description='first'/>"
      "<row Enable='N' Description='off'/>"
      "<row Enable='y' Type='int'/>",  // no Description: numbered name, empty text
      "<row Enable='Y' Type='String' Description='setp'/><row Enable='Y' Description=''/>");
  EXPECT_EQ(mib_module_text(objects),
            module({"first OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"first\" "
                    "::= { bufferinval 1 }",
                    "bufferinval2 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"\" "
                    "::= { bufferinval 2 }"},
                   {"setp OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"setp\" "
                    "::= { bufferoutval 1 }",
                    "bufferoutval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION "
                    "\"\" ::= { bufferoutval 2 }"},
                   {"trapval1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
                    "\"first\" ::= { trapsval 1 }",
                    "trapval2 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"\" ::= "
                    "{ trapsval 2 }"}));
}

TEST_F(SnmpMibTest, UnreadableDocumentGivesAMessageAndAFailedWriteKeepsTheOldFile) {
  // The first text breaks off with its elements open; the second is well-formed but lacks the read
  // table.
  for (const char* bad : {"<SNMP_Trap><SNMP_Trap_Read>", "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>"}) {
    test::write_file(doc_path(), bad);
    EXPECT_FALSE(Load_MIB_Objects(doc_path())) << bad;
  }
  const fs::path file = dir.path() / "old.mib";
  test::write_file(file, "old");
  // The path is ignored, so the rename of any file fails. Rename is the step that would put the
  // new content in place of the old file, which makes it the last moment at which "old" can still
  // be kept.
  set_write_fault_injector([](WriteStep step, const std::string&) { return step == WriteStep::Rename; });
  // An ASSERT here would leave the test with the injector still set, as this fixture has no
  // destructor that clears it, and later writes in the same process would fail too.
  EXPECT_FALSE(Write_MIB_File(MibObjects{}, file.string()));
  set_write_fault_injector(nullptr);
  EXPECT_EQ(test::read_file(file), "old");
}

// Only a Description that would break the module is refused, naming its row; a table the
// window would refuse (too long, a hyphen, not unique) is still written as it is.
TEST_F(SnmpMibTest, ADescriptionThatWouldBreakTheModuleIsRefusedNamingItsRow) {
  const fs::path file = dir.path() / "out.mib";
  // The descriptions are spelled as they stand inside the XML attribute: `&#10;` reaches the
  // program as a line break, `&#9;` as a tab and `&quot;` as a quotation mark. `write_table`
  // chooses the table that gets the row.
  const struct {
    const char* description;
    bool write_table;
  } hostile[] = {{"ok1&#10;bad OBJECT-TYPE", false}, {"a&quot;b", false}, {"x ::= { data 1 }", true},
                 {"Upper", false},                  {"1abc", true},      {"temp-", false},
                 {"a--b", false},                   {"t\xc3\xa9mp", true}, {"a_b", false},
                 {"tab&#9;x", true}};
  for (const auto& h : hostile) {
    const std::string row = std::string("<row Enable='Y' Type='Int' Description='") + h.description + "'/>";
    // Two harmless rows come first in the read table, so a bad read row is the third, while a bad
    // write row is the first of its table. Rows that are off count in the message's row number,
    // though not in the object numbers. The blank in "a b" brings no refusal, because that row is
    // off.
    const MibObjects objects = load("<row Enable='Y' Description='fine'/><row Enable='N' Description='a b'/>" +
                                        (h.write_table ? std::string() : row),
                                    h.write_table ? row : std::string());
    // Loading accepts these rows; it is the write that refuses them.
    const Status s = Write_MIB_File(objects, file.string());
    ASSERT_FALSE(s) << h.description;
    EXPECT_EQ(s.error_kind(), Error_Kind::Refused);
    // `rfind` with position 0 can match only at the start, so the message has to begin with the
    // table and the row.
    EXPECT_EQ(s.error().rfind(h.write_table ? "SNMP write row 1: " : "SNMP read row 3: ", 0), 0u) << s.error();
    EXPECT_EQ(s.error().find_first_of("\r\n\t"), std::string::npos) << "control characters shown as '?'";
    // All cases share this path, so a file left by one of them would also show up in those after
    // it.
    EXPECT_FALSE(fs::exists(file)) << h.description;
  }
  // A name of 20 characters, a single hyphen inside a name, and "dup" in both tables all pass,
  // whereas "temp-" and "a--b" above do not.
  const MibObjects wider = load("<row Enable='Y' Description='averyveryverylongname'/><row Enable='Y' Description='t-1'/>"
                                "<row Enable='Y' Description='dup'/>",
                                "<row Enable='Y' Description='dup'/>");
  ASSERT_TRUE(Write_MIB_File(wider, file.string()));
  EXPECT_EQ(test::read_file(file), mib_module_text(wider));
  // The hyphen must arrive unchanged in the object's name, neither removed nor replaced.
  EXPECT_NE(test::read_file(file).find("t-1 OBJECT-TYPE"), std::string::npos);
}

}  // namespace
}  // namespace mosaicor
