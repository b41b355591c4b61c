/*
 * Tests how SNMP trap rows in XML become fixed-size binary records, how the records are laid out
 * in the bank image, and how that image is decoded to JSON again. The fixture writes a small
 * document into a temporary directory, clears the records and reads the document into a state that
 * the calls of one test share. Put_SNMP_Records copies both tables from that state into Bank1, so
 * it has to run after they are filled. One test goes through the whole driver instead, and the
 * last two work without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/compiler/bank_dump.h"
#include "core/compiler/compile_driver.h"
#include "core/common/little_endian.h"
#include "core/compiler/passes.h"
#include "core/compiler/snmp_records.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Comparing encoded bytes instead of struct members also checks field offsets and byte order.
Bytes record_bytes(const TSNMP_Rec& rec) {
  Bytes b(kRecordSize);
  put_snmp_record(rec, b.data());
  return b;
}

Bytes hex(std::initializer_list<int> values) { return Bytes(values.begin(), values.end()); }

// Compile_State is large: keep it off the stack.
struct SnmpPass : ::testing::Test {
  std::string path() const { return (dir.path() / "SNMP_Trap.xml").string(); }
  Status compile(const std::string& read_rows, const std::string& write_rows = "") {
    test::write_file(path(), "<SNMP_Trap><SNMP_Trap_Read>" + read_rows + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                 write_rows + "</SNMP_Trap_Write></SNMP_Trap>");
    // Some tests compile several documents into one state, so each document has to start from
    // cleared records.
    Clear_SNMP_Records(*state);
    return Read_SNMP_Trap(*state, path());
  }
  test::TempDir dir;
  std::unique_ptr<Compile_State> state = std::make_unique<Compile_State>();
};

// The two %s slots take Type and NumBits, in that order; worked_row passes them the same way.
const char* kWorkedRow =
    "<row Enable='Y' Community_Name='public' Type='%s' On_Change='Y' On_Command='N' On_Timer='Y' Time='5000' "
    "Position='10' Bit='3' NumBits='%s' Description='temp1' IP_Address='192.168.1.125' Conversion='Float * 10' "
    "Mnemonic='m'/>";

std::string worked_row(const char* type, const char* num_bits) {
  char buf[512];
  std::snprintf(buf, sizeof buf, kWorkedRow, type, num_bits);
  return buf;
}

TEST_F(SnmpPass, WorkedRecordByteForByteAndItsStringTwin) {
  ASSERT_TRUE(compile(worked_row("Int", "16") + worked_row("String", "4")));
  ASSERT_EQ(state->SNMP_Read_Count, 2u);
  // Position 10 starts at byte 0, NumBits 16 at byte 4, Conversion 2 is byte 6 and the flags are
  // byte 7. Time 5000 is 0x1388, stored low byte first, and the address likewise begins with its
  // last part, 125 = 0x7D.
  const Bytes expected = hex({0x0A, 0x00, 0x03, 0x00, 0x10, 0x00, 0x02, 0x0D,  // 0
                              0x88, 0x13, 0x00, 0x00,                          // 8
                              'p', 'u', 'b', 'l', 'i', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // 12
                              0x74, 0x65, 0x6D, 0x70, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // 28
                              0x7D, 0x01, 0xA8, 0xC0});                                          // 44
  EXPECT_EQ(record_bytes(state->SNMP_Read_Table[0]), expected);
  Bytes twin = expected;
  twin[4] = 0x20;  // 4 bytes = 32 bits
  // Without the Int bit 0x08 the flags 0x0D become 0x05; the on-change and on-timer bits stay.
  twin[7] = 0x05;
  EXPECT_EQ(record_bytes(state->SNMP_Read_Table[1]), twin);

  // The same bytes reach bank1 behind the settings block; the write table starts at 0x3800.
  EXPECT_EQ(Put_SNMP_Records(*state, 2048), 2048 + 24576);
  // Put_SNMP_Records returned the offset behind both tables: 2 tables * 256 records * 48 bytes =
  // 24576. Record 1 follows 48 bytes on, at 0x830.
  EXPECT_EQ(Bytes(state->Bank1.begin() + 0x800, state->Bank1.begin() + 0x800 + 48), expected);
  EXPECT_EQ(Bytes(state->Bank1.begin() + 0x830, state->Bank1.begin() + 0x830 + 48), twin);
  // Bank offset 0x800 corresponds to address 0x68800; the write table lies 256 * 48 = 0x3000
  // higher.
  EXPECT_EQ(state->SNMP_Read_Address, 0x68800u);
  EXPECT_EQ(state->SNMP_Write_Address, 0x6B800u);
}

TEST_F(SnmpPass, FieldRulesOfTheEdgeCases) {
  ASSERT_TRUE(compile(
      "<row Enable='Y' Type='int' NumBits='x' IP_Address='192.168.1.125'/>"  // 0: Int, not a number
      "<row Enable='N' Description='skipped'/>"
      "<row Enable='y' NumBits='x' IP_Address=''/>"          // 1: no Type: String, 1 * 8
      "<row Enable='Y' Type='Int'/>"                         // 2: missing NumBits: 0
      "<row Enable='Y' Type='Int' Conversion=' float * 100 ' Time='-1' Position='70000' IP_Address='1.2.x.4'/>"
      "<row Enable='Y' Type='Int' Conversion='Float' Time='abc' Position='$10' Bit='x'"
      " IP_Address='$A.0.0.1'/>"
      "<row Enable='Y' Type='Int' Conversion='Float*10'/>"
      "<row Enable='Y' Type='Int' Conversion='None' On_Change='y' On_Command='Y' On_Timer='yes'/>"
      "<row Type='Int'/>",  // no Enable: skipped
      "<row Enable='Y' Type='Int' On_Change='Y' On_Timer='Y' Time='9' IP_Address='1.2.3.4' Conversion='Float'"
      " Position='7' Bit='2' NumBits='12'/>"
      "<row Enable='N'/><row Enable='Y' Type='String' NumBits='16'/>"));
  const auto& t = state->SNMP_Read_Table;
  // Nine read rows go in. The row with Enable='N' and the one without Enable take no slot, so the
  // seven others are packed into records 0 to 6.
  ASSERT_EQ(state->SNMP_Read_Count, 7u);
  // A NumBits that is present but unreadable counts as 1, while a missing one gives 0, as in
  // record 2.
  EXPECT_EQ(t[0].NumBits, 1);
  EXPECT_EQ(t[0].Flags, kSnmpTypeInt);
  EXPECT_EQ(t[0].IP_Address, 0xC0A8017Du);
  EXPECT_EQ(t[1].NumBits, 8);
  EXPECT_EQ(t[1].Flags, 0);
  EXPECT_EQ(t[1].IP_Address, 0u);
  EXPECT_EQ(t[2].NumBits, 0);
  // Letter case and outer blanks of the document's text do not matter, but the blanks around the
  // star do: 'Float*10' in record 5 gives 0.
  EXPECT_EQ(t[3].Conversion, 3);
  EXPECT_EQ(t[3].Time, 0xFFFFFFFFu);           // two's complement
  EXPECT_EQ(t[3].Position, 70000 & 0xFFFF);    // low 16 bits
  EXPECT_EQ(t[3].IP_Address, 0x01020004u);     // a bad part gives 0 for its byte
  EXPECT_EQ(t[4].Conversion, 1);
  EXPECT_EQ(t[4].Time, 0u);
  // A leading $ marks a hexadecimal number, so $10 is 16.
  EXPECT_EQ(t[4].Position, 16);
  EXPECT_EQ(t[4].Bit, 0);
  EXPECT_EQ(t[4].IP_Address, 0x0A000001u);    // address parts read as every number does
  EXPECT_EQ(t[5].Conversion, 0);
  EXPECT_EQ(t[6].Conversion, 0);
  // 'yes' is not 'Y', so the timer flag stays off.
  EXPECT_EQ(t[6].Flags, kSnmpTypeInt | kSnmpTrapOnChange | kSnmpTrapOnCommand);
  EXPECT_EQ(record_bytes(t[7]), Bytes(kRecordSize, 0));

  ASSERT_EQ(state->SNMP_Write_Count, 2u);
  const TSNMP_Rec& w = state->SNMP_Write_Table[0];
  EXPECT_EQ(w.Flags, kSnmpTypeInt);  // no trap flags
  // The write row does carry Time, IP_Address and trap settings; they are dropped because the row
  // belongs to the write table.
  EXPECT_EQ(w.Time, 0u);
  EXPECT_EQ(w.IP_Address, 0u);
  EXPECT_EQ(w.Conversion, 1);
  EXPECT_EQ(w.Position, 7);
  EXPECT_EQ(w.Bit, 2);
  EXPECT_EQ(w.NumBits, 12);
  EXPECT_EQ(state->SNMP_Write_Table[1].NumBits, 128);
}

TEST_F(SnmpPass, HandEditedExcessStaysInsideTablesAndFields) {
  std::string rows;
  for (int i = 0; i < 300; ++i) rows += "<row Enable='Y' Type='Int' Position='" + std::to_string(i) + "'/>";
  const std::string long_name = "abcdefghijklmnopqrstuvwxyz";
  ASSERT_TRUE(compile(rows, "<row Enable='Y' Community_Name='" + long_name + "' Description='" + long_name +
                                "' Type='String' NumBits='2147483647'/>"));
  EXPECT_EQ(state->SNMP_Read_Count, 256u);
  // Position equals the row's index, so 255 in the last slot shows that the first 256 rows were
  // kept and the other 44 dropped.
  EXPECT_EQ(state->SNMP_Read_Table[255].Position, 255);
  const Bytes w = record_bytes(state->SNMP_Write_Table[0]);
  // Text fields hold 16 bytes, and the last one stays zero: 15 of the 26 letters remain.
  EXPECT_EQ(std::string(w.begin() + 12, w.begin() + 28), long_name.substr(0, 15) + '\0');
  EXPECT_EQ(std::string(w.begin() + 28, w.begin() + 44), long_name.substr(0, 15) + '\0');
  // The product wraps: its low 16 bits are 0xFFF8, or 65528. The unsigned factors keep that wrap
  // well defined.
  EXPECT_EQ(state->SNMP_Write_Table[0].NumBits, static_cast<std::uint16_t>(2147483647u * 8u));

  // A full read table leaves the write table where it always is.
  state->Bank1.assign(state->Bank1.size(), 0xEE);
  // The bank was filled with 0xEE first, so a write outside the two tables would show at bytes
  // 2047 and 26624.
  ASSERT_EQ(Put_SNMP_Records(*state, 2048), 26624);
  EXPECT_EQ(state->Bank1[0x800 + 255 * 48], 255);
  EXPECT_EQ(Bytes(state->Bank1.begin() + 0x3800, state->Bank1.begin() + 0x3800 + 48), w);
  EXPECT_EQ(state->Bank1[0x3830], 0);  // records behind the count are zero
  EXPECT_EQ(state->Bank1[26624], 0xEE);  // nothing written behind the tables
  EXPECT_EQ(state->Bank1[2047], 0xEE);
}

TEST_F(SnmpPass, MissingDocumentGivesEmptyTablesAndBrokenOneFails) {
  // This test reads without compile(), so nothing clears the state and the read itself must
  // replace the stale count.
  state->SNMP_Read_Count = 9;
  ASSERT_TRUE(Read_SNMP_Trap(*state, path()));
  EXPECT_EQ(state->SNMP_Read_Count, 0u);
  EXPECT_EQ(state->SNMP_Write_Count, 0u);
  EXPECT_EQ(state->SNMP_Read_Address, 0x68800u);
  EXPECT_EQ(state->SNMP_Write_Address, 0x6B800u);

  // The first text is cut off in the middle; the second is well-formed XML but has no
  // SNMP_Trap_Write section.
  for (const char* bad : {"<SNMP_Trap><SNMP_Trap_Read>", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>"}) {
    test::write_file(path(), bad);
    EXPECT_FALSE(Read_SNMP_Trap(*state, path())) << bad;
  }
}

TEST_F(SnmpPass, CompilingTwiceGivesTheSameTables) {
  ASSERT_TRUE(compile(worked_row("Int", "16")));
  ASSERT_EQ(Put_SNMP_Records(*state, 2048), 26624);
  const Bytes first(state->Bank1.begin(), state->Bank1.begin() + 26624);
  // The longer texts in between would leave bytes behind "public" and "temp1" if records were not
  // cleared between compiles.
  ASSERT_TRUE(compile("<row Enable='Y' Community_Name='longer_name_here' Description='zzzzzzzzzzzzzzz'/>"));
  ASSERT_TRUE(compile(worked_row("Int", "16")));
  ASSERT_EQ(Put_SNMP_Records(*state, 2048), 26624);
  EXPECT_EQ(Bytes(state->Bank1.begin(), state->Bank1.begin() + 26624), first);
}

TEST_F(SnmpPass, DriverCarriesCountsAndAddressesIntoTheSettingsBlock) {
  // The write section comes first here to show that the order of the sections does not matter.
  test::write_file(path(), "<SNMP_Trap><SNMP_Trap_Write><row Enable='Y' Position='3'/></SNMP_Trap_Write>"
                           "<SNMP_Trap_Read>" + worked_row("Int", "16") + "<row Enable='N'/>" +
                               worked_row("String", "4") + "</SNMP_Trap_Read></SNMP_Trap>");
  auto type = Compile_Banks(*state, dir.str());
  ASSERT_TRUE(type) << type.error();
  ASSERT_EQ(state->Bank1_Length, 26624);
  const std::uint8_t* b = state->Bank1.data();
  // The settings block holds the read count, write count, read address and write address in four
  // consecutive little-endian words from byte 416.
  EXPECT_EQ(get_le32(b + 416), 2u);
  EXPECT_EQ(get_le32(b + 420), 1u);
  EXPECT_EQ(get_le32(b + 424), 0x68800u);
  EXPECT_EQ(get_le32(b + 428), 0x6B800u);
  EXPECT_EQ(b[0x800 + 7], 0x0D);
  EXPECT_EQ(b[0x830 + 7], 0x05);
  EXPECT_EQ(b[0x3800], 3);

  test::write_file(path(), "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
  // A failed SNMP read fails the whole compile.
  EXPECT_FALSE(Compile_Banks(*state, dir.str()));
}

TEST(SnmpConversionCode, NamesAndEverythingElse) {
  const std::pair<const char*, int> cases[] = {{"FLOAT", 1}, {"FLOAT * 10", 2}, {"FLOAT * 100", 3},
                                               {"NONE", 0},  {"", 0},           {"FLOAT*10", 0},
                                               {"Float", 0}, {"FLOAT * 1000", 0}};
  // The function matches upper-case text exactly, so "Float" gives 0 here.
  for (const auto& [text, code] : cases) EXPECT_EQ(Conversion_Code(text), code) << text;
}

TEST(SnmpDump, DecodesTheFilledRecords) {
  auto state = std::make_unique<Compile_State>();
  TSNMP_Rec rec;
  rec.Position = 10;
  rec.Bit = 3;
  rec.NumBits = 16;
  rec.Conversion = 2;
  rec.Flags = 0x0D;
  rec.Time = 5000;
  // The copy leaves out the terminator, so the text ends at zero bytes already in the field. The
  // quote in it checks the JSON escaping.
  std::memcpy(rec.Community_Name.data(), "pub\"lic", 7);
  std::memcpy(rec.Description.data(), "temp1", 5);
  rec.IP_Address = 0xC0A8017D;
  state->SNMP_Write_Table[0] = rec;
  Put_SNMP_Records(*state, 0);
  // With start offset 0 the read table comes first and the write table directly behind it. The
  // test sets no count, yet the record must arrive: whole tables are written.
  const std::span<const std::uint8_t> write_table(state->Bank1.data() + kSNMPTableBytes, kSNMPTableBytes);
  EXPECT_EQ(dump_snmp_table_json(write_table, 1),
            "[{\"index\": 0, \"position\": 10, \"bit\": 3, \"size\": 16, \"conversion\": 2, \"flags\": 13, "
            "\"type\": \"Int\", \"time\": 5000, \"community\": \"pub\\\"lic\", \"description\": \"temp1\", "
            "\"trap_address\": \"192.168.1.125\"}]");
  EXPECT_EQ(dump_snmp_table_json(write_table, 0), "[]");
  // A damaged count stops at the table's end.
  const std::string all = dump_snmp_table_json(write_table, 100000);
  // Each record opens one brace, so counting them counts the records.
  EXPECT_EQ(std::count(all.begin(), all.end(), '{'), 256);
}

}  // namespace
}  // namespace mosaicor
