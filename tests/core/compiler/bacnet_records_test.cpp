/*
 * Writes small BACnet_Master_Access.xml documents into a temporary folder, loads them with
 * Load_BACnet_Records and compares the records field by field or as the 48 bytes that
 * put_bacnet_record lays out. The fixture keeps one Compile_State per test, and its compile()
 * clears the records before each load, so a test can load several documents in a row. The bank
 * type given to compile() decides how an address text is read and which type flag a record gets.
 * The last test takes the whole path instead: Compile_Banks, the bytes in both banks, then the
 * JSON dump of the second bank.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/compiler/bacnet_records.h"
#include "core/compiler/bank_dump.h"
#include "core/compiler/compile_driver.h"
#include "core/common/little_endian.h"
#include "core/compiler/passes.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Comparing the laid-out bytes covers offsets, byte order and reserved bytes, which a comparison
// of struct fields would miss. The buffer starts as zeros.
Bytes record_bytes(const BACnet_Record& rec) {
  Bytes b(kRecordSize);
  put_bacnet_record(rec, b.data());
  return b;
}

// A printf format whose single conversion is the %s for the address; a literal percent sign added
// to this row would have to be doubled.
const char* kWorkedRead =
    "<row Enable='Y' IP_Address_Slave_ID='%s' Object_Type='Analog Input' Instance='3' "
    "Property='Present Value (85)' NumByte='4' Enable_Destination='N' Destination_Network='' "
    "Destination_Length='' Destination_Address='' PollTime='1000' MaxError='0' Position='10' "
    "StartBit='0' ConvertFrom='None' Mnemonic='m'/>";

// snprintf cuts at 511 characters, so a much longer row or address would end in the middle of the
// element and no longer be well-formed XML.
std::string worked_read(const char* address) {
  char buf[512];
  std::snprintf(buf, sizeof buf, kWorkedRead, address);
  return buf;
}

// Compile_State is large: keep it off the stack.
struct BACnetPass : ::testing::Test {
  std::string path() const { return (dir.path() / "BACnet_Master_Access.xml").string(); }
  // Wraps the rows in the read and write tables, writes the file and loads it. Bank_Type has to be
  // set before the load, because the address texts are decoded by it while the rows are read.
  Status compile(const std::string& read_rows, const std::string& write_rows = "", int bank_type = 0) {
    test::write_file(path(), "<BACnet_Master_Access><BACnet_Read>" + read_rows +
                                 "</BACnet_Read><BACnet_Write>" + write_rows +
                                 "</BACnet_Write></BACnet_Master_Access>");
    Clear_BACnet_Records(*state);
    state->Bank_Type = bank_type;
    return Load_BACnet_Records(*state, path());
  }
  // Reads a slot without looking at BACnet_Record_Count, so a test that depends on the slot being
  // filled asserts the count first.
  Bytes slot(int i) const { return record_bytes(state->BACnet_Records[i]); }
  test::TempDir dir;
  std::unique_ptr<Compile_State> state = std::make_unique<Compile_State>();
};

const Bytes kWorkedReadBytes{
    0x0F, 0x00, 0xA8, 0xC0, 0x00, 0x00, 0x00, 0x00,  // address 192.168.0.15, reserved
    0x0C, 0x00, 0x00, 0x04, 0x02, 0x00, 0x00, 0x00,  // ReadProperty, 4 bytes, BACnet/IP
    0x55, 0x00, 0x00, 0x00,                          // property 85, object type 0
    0x00, 0x00, 0x0A, 0x00,                          // max errors 0, position 10
    0xE8, 0x03, 0x00, 0x00,                          // period 1000
    0x03, 0x00, 0x00, 0x00,                          // instance 3
    0x01, 0x00, 0x01,                                // network 1, length 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // destination address
    0x00, 0x00, 0x00, 0x80, 0x3F};                   // reserved, factor 1.0

TEST_F(BACnetPass, WorkedReadRecordAndItsMSTPTwin) {
  ASSERT_TRUE(compile(worked_read("192.168.0.15")));
  ASSERT_EQ(state->BACnet_Record_Count, 1u);
  EXPECT_EQ(slot(0), kWorkedReadBytes);

  ASSERT_TRUE(compile(worked_read("5"), "", 1));
  Bytes twin = kWorkedReadBytes;
  // The two records differ just in the device address and the type flag: the four address bytes
  // give way to the single MAC byte 5, and byte 12 changes from 0x02 to 0x04. The rest must stay
  // equal.
  std::fill(twin.begin(), twin.begin() + 8, 0);
  twin[0] = 0x05;
  twin[12] = 0x04;
  EXPECT_EQ(slot(0), twin);
}

TEST_F(BACnetPass, WriteRecordWithOnChange) {
  // PollTime is given although OnTimer is 'N', so the zero period expected below comes from the
  // timer switch and not from a missing time.
  ASSERT_TRUE(compile("", "<row Enable='Y' IP_Address_Slave_ID='192.168.0.15' Object_Type='Analog Value' "
                          "Data_Type='Real' Instance='7' Property='Present Value (85)' Priority='8' "
                          "NumByte='4' OnChange='Y' OnTimer='N' PollTime='5000' Position='20' "
                          "ConvertFrom='(Int to Float) / 10'/>"));
  ASSERT_EQ(state->BACnet_Record_Count, 1u);
  const Bytes b = slot(0);
  EXPECT_EQ(b[8], 0x0F);   // WriteProperty
  EXPECT_EQ(b[9], 4);      // Real
  EXPECT_EQ(b[10], 8);     // priority
  EXPECT_EQ(b[12], 0x12);  // BACnet/IP + on change
  EXPECT_EQ(b[15], 2);     // (Int to Float) / 10
  EXPECT_EQ(get_le16(&b[18]), 2);
  EXPECT_EQ(get_le32(&b[24]), 0u);  // no timer: period 0
  EXPECT_EQ(get_le32(&b[28]), 7u);

  // The timer's period: the poll time, 1000 when it is no number, 0 when it is absent.
  const std::pair<const char*, std::uint32_t> periods[] = {
      {"PollTime='500'", 500}, {"PollTime='x'", 1000}, {"", 0}};
  for (const auto& [attribute, period] : periods) {
    // The spaces and the small letter in ' y ' must still switch the timer on. A row without an
    // Enable attribute counts as enabled, so each of these rows gives a record.
    ASSERT_TRUE(compile("", std::string("<row IP_Address_Slave_ID='1.2.3.4' OnTimer=' y ' ") + attribute + "/>"));
    EXPECT_EQ(state->BACnet_Records[0].Period, period) << attribute;
  }
}

TEST_F(BACnetPass, DestinationWrittenTwoWaysGivesTheSameBytes) {
  auto dest = [&](const std::string& length, const std::string& address) {
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a lambda that returns Bytes.
    EXPECT_TRUE(compile("<row IP_Address_Slave_ID='10.0.0.1' Enable_Destination='y' Destination_Network='7' "
                        "Destination_Length='" + length + "' Destination_Address='" + address + "'/>"));
    return slot(0);
  };
  // Port 47808 is 0xBAC0, so its two bytes are 186 and 192. In a destination the port stands high
  // byte first behind the four address bytes, which is why the M6 list below ends in 186,192.
  const Bytes ip = dest("6", "192.168.0.15:47808");
  EXPECT_EQ(ip, dest("M6", "192,168,0,15,186,192"));
  EXPECT_EQ(ip, dest(" m6 ", " 192 , 168,0,15,186,192"));
  EXPECT_EQ(ip[14], 0x02);
  EXPECT_EQ(get_le16(&ip[32]), 7);
  EXPECT_EQ(ip[34], 6);
  EXPECT_EQ(Bytes(ip.begin() + 35, ip.begin() + 43), (Bytes{0xC0, 0xA8, 0x00, 0x0F, 0xBA, 0xC0, 0, 0}));

  // 4660 is 0x1234, hence the bytes 18 and 52. A two-byte destination is stored high byte first,
  // unlike the record's other numbers.
  const Bytes word = dest("2", "4660");
  EXPECT_EQ(word, dest("M2", "18,52"));
  EXPECT_EQ(word[34], 2);
  EXPECT_EQ(word[35], 0x12);
  EXPECT_EQ(word[36], 0x34);
  // An empty text falls back to the number 1, which as two bytes is 00 01.
  const Bytes empty_word = dest("2", "");
  EXPECT_EQ(empty_word[35], 0x00);
  EXPECT_EQ(empty_word[36], 0x01);

  const Bytes byte = dest("1", "300");  // low 8 bits
  EXPECT_EQ(byte[35], 300 & 0xFF);
  EXPECT_EQ(dest("6", "10.0.0.1")[35], 0);  // no port: address bytes 0

  // A bad item leaves its byte 0 and still moves on; items past the eighth are dropped,
  // and a length past 8 is stored as 8.
  const Bytes list = dest("M9", "1,x,3,4,5,6,7,8,9,10");
  EXPECT_EQ(list[34], 8);
  // Nine bytes are compared although the address has eight: the ninth, byte 43, shows that item 9
  // of the list was not written behind the field.
  EXPECT_EQ(Bytes(list.begin() + 35, list.begin() + 44), (Bytes{1, 0, 3, 4, 5, 6, 7, 8, 0}));
  EXPECT_EQ(get_le32(&list[44]), 0x3F800000u);  // the factor is untouched
}

TEST_F(BACnetPass, EnabledRowsOnlyInDocumentOrder) {
  const auto row = [](const char* enable, int instance) {
    // A null pointer leaves the attribute out, while an empty string writes Enable=''. The loader
    // tells them apart: the row without the attribute is kept, the row with the empty one is
    // dropped.
    return std::string("<row ") + (enable ? std::string("Enable='") + enable + "' " : "") +
           "IP_Address_Slave_ID='1.2.3.4' Instance='" + std::to_string(instance) + "'/>";
  };
  ASSERT_TRUE(compile(row("Y", 1) + row("N", 2) + row("y", 3) + row("", 4) + row(nullptr, 5),
                      row(" Y ", 6) + row("n", 7)));
  ASSERT_EQ(state->BACnet_Record_Count, 4u);
  // Read rows come first, then write rows, in one array without gaps. A disabled row is skipped
  // but does not end its table: instance 3 follows the disabled 2.
  const std::uint32_t instances[] = {1, 3, 5, 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(state->BACnet_Records[i].Instance, instances[i]);
  EXPECT_EQ(state->BACnet_Records[2].Service, kReadPropertyService);
  EXPECT_EQ(state->BACnet_Records[3].Service, kWritePropertyService);

  ASSERT_TRUE(compile(row("N", 1), row("N", 2)));
  EXPECT_EQ(state->BACnet_Record_Count, 0u);
  // Without records nothing is written, and the returned end stays at the offset 0.
  EXPECT_EQ(Write_BACnet_Records(*state, 0), 0);
}

TEST_F(BACnetPass, NumbersThatDoNotFitTheirFields) {
  // Object_Type and Property are given as plain numbers here, which is accepted beside texts such
  // as 'Analog Input' or 'Present Value (85)'.
  ASSERT_TRUE(compile("<row IP_Address_Slave_ID='1.2.3.4' Object_Type='200' Property='1000' Instance='4294967295'/>"
                      "<row IP_Address_Slave_ID='1.2.3.4' Object_Type='70000' Property='4194303' Instance='4294967296'/>"
                      "<row IP_Address_Slave_ID='1.2.3.4' Instance='-1' MaxError='70000' Position='1030'/>"));
  const auto& r = state->BACnet_Records;
  EXPECT_EQ(r[0].Object_Type, 200);
  EXPECT_EQ(r[0].Property, 1000);
  EXPECT_EQ(r[0].Instance, 4294967295u);
  // 70000 is 0x11170, of which 0x1170 or 4464 is kept. Property 4194303 is 0x3FFFFF and becomes
  // 65535 in the same way.
  EXPECT_EQ(r[1].Object_Type, 70000 & 0xFFFF);  // low 16 bits
  EXPECT_EQ(r[1].Property, 4194303 & 0xFFFF);
  EXPECT_EQ(r[1].Instance, 0u);  // no 32-bit number
  EXPECT_EQ(r[2].Instance, 0xFFFFFFFFu);
  EXPECT_EQ(r[2].Max_Errors, 70000 & 0xFFFF);
  // 1030 does not fit in a byte, so this would read 6 if the position were stored in 8 bits.
  EXPECT_EQ(r[2].Position, 1030);
}

TEST_F(BACnetPass, DefaultsOfAbsentOrWrongTexts) {
  ASSERT_TRUE(compile("<row IP_Address_Slave_ID='1.2.3.4'/>"
                      "<row IP_Address_Slave_ID='1.2.3.4' PollTime='x' Destination_Network='x' "
                      "Destination_Length='x' Destination_Address='x'/>"));
  // The first row leaves the attributes out and the second gives texts that are no numbers; both
  // must end in the same values. The period of 1000 for a missing PollTime holds for read rows: a
  // write row on a timer gets 0 instead.
  for (int i = 0; i < 2; ++i) {
    const BACnet_Record& r = state->BACnet_Records[i];
    EXPECT_EQ(r.Period, 1000u);
    EXPECT_EQ(r.Destination_Network, 1);
    EXPECT_EQ(r.Destination_Length, 1);
    EXPECT_EQ(r.Byte_Count, 0);
    EXPECT_EQ(r.Object_Type, 0);
    EXPECT_EQ(r.Conversion, 0);
  }
  // MS/TP reads a dotted address left from BACnet/IP as MAC 1.
  ASSERT_TRUE(compile("<row IP_Address_Slave_ID='10.0.0.1'/><row IP_Address_Slave_ID=' 7 '/>", "", 1));
  EXPECT_EQ(state->BACnet_Records[0].Device_Address[0], 1);
  EXPECT_EQ(state->BACnet_Records[1].Device_Address[0], 7);
}

TEST(BACnetAddress, AddressCodeByBankType) {
  // The first part goes into the highest byte: 192, 168, 0 and 15 give 0xC0A8000F.
  EXPECT_EQ(Get_Address_Code("192.168.0.15", 0), 0xC0A8000Fu);
  EXPECT_EQ(Get_Address_Code(" 1 . 2 . 3 . 4 ", 0), 0x01020304u);
  // A part that is no number makes just its own byte 0, but a text without four parts gives 0 as a
  // whole.
  EXPECT_EQ(Get_Address_Code("1.2.x.4", 0), 0x01020004u);
  EXPECT_EQ(Get_Address_Code("1.2.3", 0), 0u);
  EXPECT_EQ(Get_Address_Code("", 0), 0u);
  EXPECT_EQ(Get_Address_Code("5", 1), 5u);
  // For type 1 the text is a single MAC number: 1 when it is no number, else its low 8 bits, so
  // 300 becomes 44. Type 2 gives 0 even for a well-formed IP address.
  EXPECT_EQ(Get_Address_Code("x", 1), 1u);
  EXPECT_EQ(Get_Address_Code("300", 1), 300u & 0xFF);
  EXPECT_EQ(Get_Address_Code("192.168.0.15", 2), 0u);
}

TEST_F(BACnetPass, TableEndsAtBlankKeyAndNeverOverrunsTheSlots) {
  // An address of one space counts as blank and ends the table, so the row with instance 3 is not
  // loaded. This differs from a row switched off with Enable, behind which loading goes on.
  ASSERT_TRUE(compile("<row IP_Address_Slave_ID='1.2.3.4' Instance='1'/><row IP_Address_Slave_ID=' '/>"
                      "<row IP_Address_Slave_ID='1.2.3.4' Instance='3'/>"));
  EXPECT_EQ(state->BACnet_Record_Count, 1u);  // rows behind the gap are neither shown nor checked

  // Without an address column the object type is the key.
  ASSERT_TRUE(compile("<row Object_Type='Analog Value'/><row Object_Type=''/><row Object_Type='Analog Value'/>",
                      "", 3));
  EXPECT_EQ(state->BACnet_Record_Count, 1u);
  EXPECT_EQ(state->BACnet_Records[0].Flags, 0);

  std::string rows;
  // 700 rows are more than a table's 512 slots. Each table is cut on its own, so the write rows
  // begin at slot 512 with instance 0 and not with the rest of the read rows.
  for (int i = 0; i < 700; ++i)
    rows += "<row IP_Address_Slave_ID='1.2.3.4' Instance='" + std::to_string(i) + "'/>";
  ASSERT_TRUE(compile(rows, rows));
  ASSERT_EQ(state->BACnet_Record_Count, 1024u);  // 512 rows of each table, as the window holds
  EXPECT_EQ(state->BACnet_Records[511].Instance, 511u);
  EXPECT_EQ(state->BACnet_Records[512].Service, kWritePropertyService);
  EXPECT_EQ(state->BACnet_Records[512].Instance, 0u);
  EXPECT_EQ(Write_BACnet_Records(*state, 0), 1024 * 48);
  // The last record begins at 48 * 1023 = 49104 and ends at 49152, the length checked above.
  EXPECT_EQ(Bytes(state->Bank2.begin() + 48 * 1023, state->Bank2.begin() + 48 * 1024),
            slot(1023));
  // An offset near the end of the buffer stops at its end.
  EXPECT_LE(Write_BACnet_Records(*state, static_cast<std::int32_t>(kBankBufferSize) - 100),
            static_cast<std::int32_t>(kBankBufferSize));
}

TEST_F(BACnetPass, MissingAndMalformedDocuments) {
  // A count left from earlier makes the zero below meaningful: loading a missing document succeeds
  // and must still reset the count. These loads skip compile(), which would create the file and
  // clear the records itself.
  state->BACnet_Record_Count = 5;
  EXPECT_TRUE(Load_BACnet_Records(*state, (dir.path() / "none.xml").string()));
  EXPECT_EQ(state->BACnet_Record_Count, 0u);

  test::write_file(path(), "<BACnet_Master_Access><BACnet_Read><row");
  const Status bad = Load_BACnet_Records(*state, path());
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("XML"), std::string::npos) << bad.error();

  test::write_file(path(), "<BACnet_Master_Access/>");  // no tables: no records
  EXPECT_TRUE(Load_BACnet_Records(*state, path()));
  EXPECT_EQ(state->BACnet_Record_Count, 0u);
}

TEST_F(BACnetPass, CompiledProjectCarriesTheCountAndDumpsTheRecords) {
  test::write_file(dir.path() / "ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type></ParGen>");
  test::write_file(path(), "<BACnet_Master_Access><BACnet_Read>" + worked_read("192.168.0.15") +
                               worked_read("192.168.0.16") + "</BACnet_Read><BACnet_Write>"
                               "<row IP_Address_Slave_ID='10.0.0.1' Object_Type='Binary Value' "
                               "Data_Type='Enumerated' Instance='9' Property='Present Value (85)' "
                               "OnChange='Y' Enable_Destination='Y' Destination_Length='M2' "
                               "Destination_Address='1,2' Destination_Network='3'/>"
                               "</BACnet_Write></BACnet_Master_Access>");
  // Reads both documents from the folder, so the bank type comes from ParGen.xml here and not from
  // a test argument.
  auto type = Compile_Banks(*state, dir.str());
  ASSERT_TRUE(type) << type.error();
  EXPECT_EQ(state->Bank2_Length, 3 * 48);
  // Bytes 260 to 263 of the settings block hold the record count, which has to agree with the
  // three records of 48 bytes in the second bank.
  EXPECT_EQ(get_le32(state->Bank1.data() + 260), 3u);
  EXPECT_EQ(Bytes(state->Bank2.begin(), state->Bank2.begin() + 48), kWorkedReadBytes);

  const std::string json =
      dump_bacnet_records_json(std::span<const std::uint8_t>(state->Bank2.data(), state->Bank2_Length));
  EXPECT_NE(json.find("{\"index\": 0, \"service\": \"ReadProperty\", \"object_type\": 0, \"instance\": 3, "
                      "\"property\": 85, \"address\": \"192.168.0.15\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"index\": 2, \"service\": \"WriteProperty\", \"object_type\": 5, \"instance\": 9"),
            std::string::npos)
      << json;
  // The closing brackets belong to the searched text: they end the destination, the record and the
  // array, so record 2 must be the last one.
  EXPECT_NE(json.find("\"on_change\": true, \"destination\": {\"enabled\": true, \"network\": 3, "
                      "\"length\": 2, \"address\": [1, 2, 0, 0, 0, 0, 0, 0]}}]"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace mosaicor
