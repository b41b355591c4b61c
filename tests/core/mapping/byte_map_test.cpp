// The byte map of small projects: who fills and who reads each bit of the shared array,
// and the conflicts, orphan reads and unused writes found in it.
#include <gtest/gtest.h>

#include "core/mapping/byte_map_json.h"
#include "core/mapping/byte_map_text.h"
#include "core/mapping/map_rows.h"
#include "tests/support/test_support.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

// Builds small pairs of access documents from row helpers, loads them as one byte map and compares
// its spans, ranges and findings with values worked out by hand. A position turns into bits as
// byte times 8, and spans are half-open. BACnet Read rows and SNMP Write rows fill the array,
// while SNMP Read rows and BACnet Write rows read it; conflicts, orphan reads and unused writes
// all follow from that direction. Rows are referred to by their index in map.rows, which the
// fixture turns back into labels.
std::string bacnet_row(const std::string& enable, int position, int start_bit, int nbyte, const std::string& mnemonic,
                       const std::string& address = "192.168.0.20") {
  return "<row Enable='" + enable + "' IP_Address_Slave_ID='" + address + "' NumByte='" + std::to_string(nbyte) +
         "' Position='" + std::to_string(position) + "' StartBit='" + std::to_string(start_bit) + "' Mnemonic='" +
         mnemonic + "'/>";
}

// NumBits is passed on as it stands, but its unit depends on the type: a String row counts bytes
// and an Int row counts bits.
std::string snmp_row(const std::string& enable, const std::string& type, int position, int bit, int num_bits,
                     const std::string& description) {
  return "<row Enable='" + enable + "' Community_Name='Public' Type='" + type + "' Position='" +
         std::to_string(position) + "' Bit='" + std::to_string(bit) + "' NumBits='" + std::to_string(num_bits) +
         "' Description='" + description + "'/>";
}

// Tests name just the tables they need with designated initializers; the others stay empty strings
// and become empty elements in the documents.
struct Tables {
  std::string read, write, snmp_read, snmp_write;
};

class ByteMapTest : public ::testing::Test {
 protected:
  // Both documents are written on every call, even with empty tables, so a test that wants a
  // missing or broken file must write its own. ASSERT macros work only in functions returning
  // void, so a failed load is recorded with EXPECT and an empty map is returned.
  ByteMap load(const Tables& t) {
    test::write_file(dir.path() / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>" + t.read + "</BACnet_Read><BACnet_Write>" + t.write +
                         "</BACnet_Write></BACnet_Master_Access>");
    test::write_file(dir.path() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + t.snmp_read +
                                                       "</SNMP_Trap_Read><SNMP_Trap_Write>" + t.snmp_write +
                                                       "</SNMP_Trap_Write></SNMP_Trap>");
    Result<ByteMap> map = load_byte_map(dir.str());
    EXPECT_TRUE(map) << map.error();
    return map ? std::move(*map) : ByteMap{};
  }
  // The numbers are indexes into map.rows, not table row numbers; row_label supplies the table
  // name and the row's number in it.
  static std::vector<std::string> labels(const ByteMap& map, const std::vector<int>& rows) {
    std::vector<std::string> out;
    for (int i : rows) out.push_back(row_label(map.rows[i]));
    return out;
  }
  static std::vector<std::string> finding_texts(const ByteMap& map) {
    std::vector<std::string> out;
    for (const MapFinding& f : map_findings(map)) out.push_back(f.text);
    return out;
  }
  // GoogleTest builds a new fixture for each test, so no documents carry over from one test to the
  // next.
  test::TempDir dir;
};

// The first row covers bits 80 to 112 and the second 104 to 120, so they share 104 to 112, which
// is byte 13. The two SNMP rows overlap on the same byte but only read it, and readers sharing
// bits are no conflict.
TEST_F(ByteMapTest, TwoBACnetReadRowsOverlappingByOneByteConflictOnThatByteOnly) {
  const ByteMap map = load({.read = bacnet_row("Y", 10, 0, 4, "AI 1") + bacnet_row("Y", 13, 0, 2, "AI 2"),
                            .snmp_read = snmp_row("Y", "Int", 10, 0, 32, "ai1") + snmp_row("Y", "Int", 13, 0, 16, "ai2")});
  ASSERT_EQ(map.conflicts.size(), 1u);
  EXPECT_EQ(map.conflicts[0].bits, (BitSpan{104, 112}));
  EXPECT_EQ(labels(map, map.conflicts[0].writers),
            (std::vector<std::string>{"Read row 1 \"AI 1\"", "Read row 2 \"AI 2\""}));
  EXPECT_EQ(finding_texts(map),
            std::vector<std::string>{"Conflict at byte 13: Read row 1 \"AI 1\" and Read row 2 \"AI 2\" both fill it"});
  EXPECT_EQ(byte_state(map, 13).cover, ByteCover::Conflict);
  EXPECT_EQ(byte_state(map, 12).cover, ByteCover::BothSides);
  EXPECT_EQ(byte_state(map, 14).cover, ByteCover::BothSides);
  EXPECT_EQ(byte_state(map, 15).cover, ByteCover::Free);
  EXPECT_TRUE(map.orphan_reads.empty());
  EXPECT_TRUE(map.unused_writes.empty());
}

// Byte 5 is bits 40 to 48, filled as 40 to 44 and 44 to 48. One BACnet row reads the whole byte,
// yet two ranges result because the writer changes in the middle. The second type is written
// "int", so the case of the type name must not matter.
TEST_F(ByteMapTest, TwoFourBitSnmpRowsShareAByteWithoutConflict) {
  const ByteMap map = load({.write = bacnet_row("Y", 5, 0, 1, "BO 1"),
                            .snmp_write = snmp_row("Y", "Int", 5, 0, 4, "low") + snmp_row("Y", "int", 5, 4, 4, "high")});
  EXPECT_TRUE(map.conflicts.empty());
  EXPECT_TRUE(map.orphan_reads.empty());
  EXPECT_TRUE(map.unused_writes.empty());
  ASSERT_EQ(map.ranges.size(), 2u);
  EXPECT_EQ(describe_bits(map.ranges[0].bits), "byte 5 bits 0-3");
  EXPECT_EQ(labels(map, map.ranges[0].writers), std::vector<std::string>{"SNMP Write row 1 \"low\""});
  EXPECT_EQ(labels(map, map.ranges[0].readers), std::vector<std::string>{"Write row 1 \"BO 1\""});
  EXPECT_EQ(describe_bits(map.ranges[1].bits), "byte 5 bits 4-7");
  EXPECT_EQ(labels(map, map.ranges[1].writers), std::vector<std::string>{"SNMP Write row 2 \"high\""});
  EXPECT_EQ(byte_state(map, 5).cover, ByteCover::BothSides);
  EXPECT_FALSE(byte_state(map, 5).partial);
}

TEST_F(ByteMapTest, SizesFollowTheCompiledRecords) {
  // SNMP String sizes are bytes, Int sizes bits from the start bit (into the next byte);
  // BACnet NByte is whole bytes from the position, NByte 0 the start bit alone.
  const ByteMap map = load({.read = bacnet_row("Y", 40, 5, 0, "BI 1") + bacnet_row("Y", 50, 3, 2, "AI 3"),
                            .snmp_read = snmp_row("Y", "String", 20, 0, 4, "name") + snmp_row("Y", "Int", 30, 6, 4, "flags")});
  ASSERT_EQ(map.rows.size(), 4u);
  // Byte 40 times 8 plus start bit 5 gives 325, and NByte 0 makes the span one bit long.
  EXPECT_EQ(map.rows[0].bits, (BitSpan{325, 326}));
  // The start bit 3 is ignored because NByte is not 0: 50 times 8 is 400, plus 2 bytes.
  EXPECT_EQ(map.rows[1].bits, (BitSpan{400, 416}));
  EXPECT_EQ(map.rows[2].bits, (BitSpan{160, 192}));
  // 30 times 8 plus 6 is 246; four bits from there run over the byte boundary at 248.
  EXPECT_EQ(map.rows[3].bits, (BitSpan{246, 250}));
  EXPECT_EQ(describe_bits(map.rows[2].bits), "bytes 20-23");
  EXPECT_EQ(describe_bits(map.rows[3].bits), "byte 30 bit 6 to byte 31 bit 1");
  EXPECT_TRUE(byte_state(map, 40).partial);
}

// Enable is compared without regard to case or surrounding blanks, and an SNMP row whose Enable is
// empty or absent is left out too. The surviving row is still called row 3, so a label matches
// what the user sees in the table.
TEST_F(ByteMapTest, DisabledRowsAreLeftOutAndRowsKeepTheirTableNumbers) {
  const ByteMap map = load({.read = bacnet_row("N", 0, 0, 4, "off") + bacnet_row(" n ", 0, 0, 4, "off too") +
                                    bacnet_row("Y", 8, 0, 2, "on"),
                            .snmp_read = snmp_row("N", "Int", 0, 0, 32, "off") + snmp_row("", "Int", 0, 0, 8, "blank"),
                            .snmp_write = "<row Community_Name='Public' Type='Int' Position='0' NumBits='8'/>"});
  ASSERT_EQ(map.rows.size(), 1u);
  EXPECT_EQ(row_label(map.rows[0]), "Read row 3 \"on\"");
  EXPECT_TRUE(map.conflicts.empty());
  EXPECT_EQ(rows_at_byte(map, 0), std::vector<int>{});
}

// A blank address ends the table rather than skipping one row. The third row would overlap the
// first on bytes 0 to 3 if it were mapped, so the empty conflict list confirms that it is gone.
TEST_F(ByteMapTest, BACnetRowsBelowABlankAddressAreNotCompiledAndNotMapped) {
  const ByteMap map = load({.read = bacnet_row("Y", 0, 0, 4, "first") + bacnet_row("Y", 4, 0, 4, "gap", " ") +
                                    bacnet_row("Y", 0, 0, 4, "lost")});
  ASSERT_EQ(map.rows.size(), 1u);
  EXPECT_TRUE(map.conflicts.empty());
}

// The reader covers bits 8 to 24 and the writer fills 0 to 16, leaving 16 to 24. A partly filled
// reader is still an orphan, but only the gap is listed.
TEST_F(ByteMapTest, OrphanSnmpReadNamesTheBitsNobodyFills) {
  const ByteMap map = load({.read = bacnet_row("Y", 0, 0, 2, "AI 1"),
                            .snmp_read = snmp_row("Y", "Int", 1, 0, 16, "temp") + snmp_row("Y", "Int", 0, 0, 8, "ok")});
  ASSERT_EQ(map.orphan_reads.size(), 1u);
  EXPECT_EQ(row_label(map.rows[map.orphan_reads[0].reader]), "SNMP Read row 1 \"temp\"");
  EXPECT_EQ(map.orphan_reads[0].unfilled, std::vector<BitSpan>{(BitSpan{16, 24})});
  EXPECT_EQ(finding_texts(map),
            std::vector<std::string>{"Orphan read: SNMP Read row 1 \"temp\" reads byte 2, which no row fills"});
  EXPECT_EQ(byte_state(map, 1).cover, ByteCover::BothSides);
  EXPECT_EQ(byte_state(map, 2).cover, ByteCover::Orphan);
}

// One bit is enough to count a write as used: the reader takes bit 63, the last of the second
// row's 32 to 64. The first row has no mnemonic, so its label carries no quoted name.
TEST_F(ByteMapTest, AWriteNobodyReadsIsUnusedAndPartlyReadIsNot) {
  const ByteMap map = load({.read = bacnet_row("Y", 0, 0, 4, "") + bacnet_row("Y", 4, 0, 4, "partly"),
                            .snmp_read = snmp_row("Y", "Int", 7, 7, 1, "lastbit")});
  ASSERT_EQ(map.unused_writes.size(), 1u);
  EXPECT_EQ(finding_texts(map), std::vector<std::string>{"Unused write: Read row 1 fills bytes 0-3, which no row reads"});
  EXPECT_EQ(byte_state(map, 0).cover, ByteCover::BACnet);
}

// Byte 1022 starts at bit 8176 and four bytes would end at 8208, so the span is cut at 8192, which
// is 1024 times 8. A row wholly outside keeps its place in map.rows with an empty span, so
// past_end can still refer to it. The messages give the uncut extent, and neither row is reported
// as an unused write as well.
TEST_F(ByteMapTest, RowsRunningPastByte1023AreCutAndReported) {
  const ByteMap map = load({.read = bacnet_row("Y", 1022, 0, 4, "edge") + bacnet_row("Y", 2000, 0, 1, "outside"),
                            .snmp_read = snmp_row("Y", "Int", 1022, 0, 16, "edge")});
  EXPECT_EQ(map.rows[0].bits, (BitSpan{8176, 8192}));
  EXPECT_TRUE(map.rows[1].bits.empty());
  EXPECT_EQ(map.past_end, (std::vector<int>{0, 1}));
  EXPECT_EQ(finding_texts(map),
            (std::vector<std::string>{
                "Past the end: Read row 1 \"edge\" covers bytes 1022-1025; the array ends at byte 1023",
                "Past the end: Read row 2 \"outside\" covers byte 2000; the array ends at byte 1023"}));
}

// The BACnet document does not exist at first, and the message names only the broken SNMP one, so
// a missing file is not an error here. Once both are broken, the BACnet document is the one
// reported.
TEST_F(ByteMapTest, ADocumentThatCannotBeReadIsNamedInTheMessage) {
  test::write_file(dir.path() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
  Result<ByteMap> map = load_byte_map(dir.str());
  ASSERT_FALSE(map);
  EXPECT_EQ(map.error().rfind("SNMP_Trap.xml: ", 0), 0u) << map.error();

  test::write_file(dir.path() / "BACnet_Master_Access.xml", "<BACnet_Master_Access>");
  map = load_byte_map(dir.str());
  ASSERT_FALSE(map);
  EXPECT_EQ(map.error().rfind("BACnet_Master_Access.xml: ", 0), 0u) << map.error();
}

// The findings name rows and bytes in the language loaded; files keep the English.
TEST_F(ByteMapTest, FindingsNameRowsAndBytesInTheLanguageLoadedAndTheJsonStaysEnglish) {
  const ByteMap map = load({.read = bacnet_row("Y", 10, 0, 4, "AI 1") + bacnet_row("Y", 13, 0, 2, "AI 2"),
                            .snmp_read = snmp_row("Y", "Int", 10, 0, 32, "ai1") + snmp_row("Y", "Int", 20, 4, 8, "x")});
  const std::string english_json = byte_map_json(map);
  // The text table is shared by the whole process. Everything that depends on the language is
  // collected before the defaults are loaded again, and the assertions wait until after that,
  // because a failing ASSERT would return early and leave later tests in Italian.
  ASSERT_TRUE(texts::table().Load_Language_File(test::data_path("../../languages/Italiano.lng").string()));
  const std::vector<std::string> shown = finding_texts(map);
  const std::string json = byte_map_json(map);
  // describe_bits is called while Italian is loaded and must still answer in English; the findings
  // use their own translated wording for the same span, byte 20 bit 4 to byte 21 bit 3.
  const std::string place = describe_bits(BitSpan{164, 172});
  texts::table().Load_Default_Texts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Conflitto in byte 13: Riga di lettura 1 \"AI 1\" e Riga di lettura 2 \"AI 2\" lo riempiono entrambe");
  EXPECT_NE(shown[1].find("Riga di lettura SNMP 2 \"x\""), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find("dal byte 20 bit 4 al byte 21 bit 3"), std::string::npos) << shown[1];
  EXPECT_EQ(place, "byte 20 bit 4 to byte 21 bit 3");
  // The JSON's places and table names stay English; only the finding lines follow the language.
  EXPECT_NE(json.find("\"Read\""), std::string::npos);
  EXPECT_NE(json.find("\"byte 13\""), std::string::npos);
  EXPECT_NE(english_json.find("Conflict at byte 13: Read row 1"), std::string::npos);
}

// The end of a span is exclusive: 80 to 112 is bytes 10 to 13, not 14. The cases cover each
// wording: one whole byte, several bytes, a single bit, bits within a byte, and a span such as 36
// to 44 that crosses a boundary without filling either byte.
TEST(ByteMapText, DescribeBits) {
  const std::pair<BitSpan, const char*> cases[] = {
      {{0, 8}, "byte 0"},          {{80, 112}, "bytes 10-13"},
      {{27, 28}, "byte 3 bit 3"},  {{32, 36}, "byte 4 bits 0-3"},
      {{36, 44}, "byte 4 bit 4 to byte 5 bit 3"}, {{8184, 8192}, "byte 1023"},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(describe_bits(span), text) << span.begin << "-" << span.end;
}

}  // namespace
}  // namespace mosaicor
