/*
 * Checks the rules that rows of the BACnet tables must meet, with the exact message for each. Most
 * tests start from one known good row per table, change a few cells, and run Controllo_dati, which
 * goes through the read table and then the write table and stops at the first failure. Since the
 * read table comes first, a write case is meaningful only while all read rows pass. Further tests
 * cover which rows are checked at all, the byte list of a destination address, the same check run
 * on documents on disk, and the cell a failure points to.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/editors/bacnet_validation.h"
#include "core/editors/project_validation.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using Cells = std::map<int, std::string>;

// Passes for BACnet type 0. En Dest is "N", so the destination cells can be left out; a case that
// turns it on has to supply them.
const Cells kGoodRead{{read_col::Enable, "Y"},        {read_col::Address, "192.168.0.15"},
                      {read_col::ObjectType, "Analog Input"}, {read_col::Instance, "3"},
                      {read_col::Property, "Present Value (85)"}, {read_col::NByte, "4"},
                      {read_col::EnDest, "N"},        {read_col::PollTime, "1000"},
                      {read_col::MaxErr, "0"}};
// Passes for BACnet type 0 as well. The data type has to suit the object type and property, so
// changing one of them alone can make the row fail.
const Cells kGoodWrite{{write_col::Enable, "Y"},         {write_col::Address, "192.168.0.15"},
                       {write_col::ObjectType, "Analog Value"}, {write_col::DataType, "Real"},
                       {write_col::Instance, "1"},       {write_col::Property, "Present Value (85)"},
                       {write_col::Priority, "8"},       {write_col::NByte, "4"},
                       {write_col::EnDest, "N"},         {write_col::OnChange, "N"},
                       {write_col::OnTimer, "N"},        {write_col::MaxErr, "0"}};

// Writes the base first, so a changed cell wins over it. Cells named in neither map keep their old
// text, which matters when a row is filled twice.
void put(CellTable& t, int row, const Cells& base, const Cells& changes) {
  for (const auto& [c, text] : base) t.set_cell(row, c, text);
  for (const auto& [c, text] : changes) t.set_cell(row, c, text);
}

// One rule to try: the cells to change in row 3, and the message expected after the "Error in ...,
// row 3" prefix.
struct Case {
  bool read_table;
  int bacnet_type;
  Cells changes;
  const char* message;  // nullptr: passes
};

// Rows 1 and 2 are good; the case's changes go into row 3 of its table.
std::string run(const Case& c) {
  BACnetAccessTables t;
  t.bacnet_type = c.bacnet_type;
  Cells read = kGoodRead, write = kGoodWrite;
  // With type 1 the address column holds a slave ID, so the IP address of the good rows would fail
  // in row 1 before the case is reached.
  if (c.bacnet_type == 1) read[read_col::Address] = write[write_col::Address] = "5";
  for (int r = 1; r <= 3; ++r) {
    // Only the table the case names gets the changes; the other keeps three good rows and cannot
    // add an error of its own.
    put(t.read, r, read, r == 3 && c.read_table ? c.changes : Cells{});
    put(t.write, r, write, r == 3 && !c.read_table ? c.changes : Cells{});
  }
  const Status s = Controllo_dati(t);
  // An empty text stands for a pass, so one string comparison covers both outcomes.
  return s ? "" : s.error();
}

const char* const kIP = "!! IP Address is not correct";
const char* const kSlave = "!! Slave ID must be between 0 and 254";
const char* const kDestIP = "!! Destination Address must be in correct form, IP Address plus Port (ex. 192.168.0.15:47808)";

// Cases for the read table. The limits are tried from both sides where it counts: instance
// 4294967295 passes, and 4294967296, one more than 32 bits hold, must be refused and not wrap
// round to 0.
std::vector<Case> read_cases() {
  using namespace read_col;
  // The blanks and the small letter are deliberate: " y " must switch the destination rules on
  // just as "Y" does.
  const Cells dest{{EnDest, " y "}, {DNet, "5"}};
  // Adds the destination cells to a case. insert() does not replace keys that are there already,
  // so a case with its own DNet, such as "0", keeps it and does not get the 5.
  auto d = [&](Cells more) { more.insert(dest.begin(), dest.end()); return more; };
  // The destination is checked in the order network, length, address: DNet "0" gives the network
  // message although the length is blank too. Lengths 1 and 2 take a number and 6 takes an IP
  // address with port, while M3 takes exactly three bytes separated by commas: "1, 2" is too few,
  // " 1, 2 ,3 " passes, "1,2,3,4" is too many.
  return {
      {true, 0, {}, nullptr},
      {true, 0, {{Address, "192.168.0"}}, kIP},
      {true, 0, {{Address, " 192.168.0.15 "}}, nullptr},
      {true, 1, {{Address, "255"}}, kSlave},
      {true, 1, {{Address, " 5 "}}, nullptr},
      {true, 3, {{Address, "anything"}}, nullptr},
      {true, 0, {{ObjectType, "Analogue Input"}}, "!! Object Type is not correct. Select one from the list"},
      {true, 0, {{Instance, "-1"}}, "!! Instance must be between 0 and 4294967295"},
      {true, 0, {{Instance, "4294967295"}}, nullptr},
      {true, 0, {{Instance, "4294967296"}}, "!! Instance must be between 0 and 4294967295"},
      {true, 0, {{Property, "Scale (187)"}}, "!! Property is not correct. Select one from the list"},
      {true, 0, {{NByte, "256"}}, "!! NByte must be between 0 and 255"},
      {true, 0, {{DNet, "0"}, {DLen, "x"}}, nullptr},  // En Dest "N": no destination rule
      {true, 0, d({{DNet, "0"}}), "!! Destination Network must be between 1 and 65535"},
      {true, 0, d({{DLen, "3"}}), "!! Destination Lenght must be 1 or 2 or 6"},
      {true, 0, d({{DLen, ""}}), "!! Destination Length is Wrong, choose one in List"},
      {true, 0, d({{DLen, "M9"}}), "!! Destination Length is Wrong, choose one in List"},
      {true, 0, d({{DLen, "1"}, {DAdd, "256"}}), "!! Destination Address must be between 0 and 255"},
      {true, 0, d({{DLen, "2"}, {DAdd, "0"}}), "!! Destination Address must be between 1 and 65535"},
      {true, 0, d({{DLen, "2"}, {DAdd, "65535"}}), nullptr},
      {true, 0, d({{DLen, "6"}, {DAdd, "10.0.0.1"}}), kDestIP},
      {true, 0, d({{DLen, "6"}, {DAdd, " 10.0.0.1:47808 "}}), nullptr},
      {true, 0, d({{DLen, "m3"}, {DAdd, "1, 2"}}), "!! Destination Address has too few bytes"},
      {true, 0, d({{DLen, "M3"}, {DAdd, " 1, 2 ,3 "}}), nullptr},
      {true, 0, d({{DLen, "M3"}, {DAdd, "1,2,3,4"}}), "!! Destination Address has too many bytes"},
      {true, 0, d({{DLen, "M3"}, {DAdd, "1,256,3"}}), "!! Bytes of Destination Address must be between 0 and 255"},
      {true, 0, d({{DLen, "M3"}, {DAdd, ""}}), "!! Destination Address has too few bytes"},
      {true, 0, {{PollTime, "100000001"}}, "!! Poll Time must be between 0 and 100000000 ms"},
      {true, 0, {{PollTime, ""}}, "!! Poll Time must be between 0 and 100000000 ms"},
      {true, 0, {{MaxErr, "65536"}}, "!! Max Err must be between 0 and 65535"},
  };
}

// Cases for the write table, which adds rules for the data type, the priority and the timer to
// those shared with the read table.
std::vector<Case> write_cases() {
  using namespace write_col;
  const Cells dest{{EnDest, "Y"}, {DNet, "5"}};
  auto d = [&](Cells more) { more.insert(dest.begin(), dest.end()); return more; };
  // The data type follows from the object: Analog Value wants Real, Positive Integer Value wants
  // Unsigned Int. For a property given as the number 1000 even a blank data type passes. The NByte
  // limit depends on the data type as well: 121 is too much for a Bit String, while 200 passes for
  // Real. A bad poll time counts only when OnTimer is on.
  return {
      {false, 0, {}, nullptr},
      {false, 0, {{Address, "1.2.3.4.5"}}, kIP},
      {false, 1, {{Address, "x"}}, kSlave},
      // The object type fails before the property and the data type are looked at.
      {false, 0, {{ObjectType, "Analog Input"}, {Property, "Units (117)"}},
       "!! Object Type is not correct. Select one from the list"},
      {false, 0, {{Instance, ""}}, "!! Instance must be between 0 and 4294967295"},
      {false, 0, {{Property, "Units (117)"}}, "!! Property is not correct. Select one from the list"},
      {false, 0, {{ObjectType, "Positive Integer Value"}},
       "!! Data Type is not correct. Aspected Data Type is Unsigned Int"},
      {false, 0, {{ObjectType, "Positive Integer Value"}, {DataType, "Unsigned Int"}}, nullptr},
      {false, 0, {{DataType, "Double"}}, "!! Data Type is not correct. Aspected Data Type is Real"},
      {false, 0, {{ObjectType, "Life Safety Point"}, {DataType, "Enumerated"}}, "!! Data Type is not correct"},
      {false, 0, {{Property, "1000"}, {DataType, ""}}, nullptr},
      {false, 0, {{Priority, "17"}}, "!! Priority must be between 0 and 16"},
      {false, 0, {{ObjectType, "BitString Value"}, {DataType, "Bit String"}, {NByte, "121"}},
       "!! NByte must be between 0 and 120"},
      {false, 0, {{NByte, "200"}}, nullptr},
      {false, 0, {{NByte, "256"}}, "!! NByte must be between 0 and 255"},
      {false, 0, d({{DNet, "65536"}}), "!! Destination Network must be between 1 and 65535"},
      {false, 0, d({{DLen, "0"}}), "!! Destination Lenght must be 1 or 2 or 6"},
      {false, 0, d({{DLen, "M"}}), "!! Destination Length is Wrong, choose one in List"},
      {false, 0, d({{DLen, "1"}, {DAdd, "-1"}}), "!! Destination Address must be between 0 and 255"},
      {false, 0, d({{DLen, "2"}, {DAdd, "x"}}), "!! Destination Address must be between 1 and 65535"},
      {false, 0, d({{DLen, "6"}, {DAdd, "10.0.0.1"}}), kDestIP},
      {false, 0, d({{DLen, "M2"}, {DAdd, "1,x"}}), "!! Bytes of Destination Address must be between 0 and 255"},
      {false, 0, d({{DLen, "M2"}, {DAdd, "1,2,3"}}), "!! Destination Address has too many bytes"},
      {false, 0, d({{DLen, "M2"}, {DAdd, "1"}}), "!! Destination Address has too few bytes"},
      {false, 0, {{OnTimer, "N"}, {PollTime, "x"}}, nullptr},
      {false, 0, {{OnTimer, "y"}, {PollTime, "x"}}, "!! Poll Time must be between 0 and 100000000"},
      {false, 0, {{OnTimer, " Y"}, {PollTime, "-1"}}, "!! Poll Time must be between 0 and 100000000"},
      {false, 0, {{MaxErr, "-1"}}, "!! Max Err must be between 0 and 65535"},
  };
}

TEST(BACnetValidation, EveryRuleWithItsMessage) {
  std::vector<Case> cases = read_cases();
  for (auto& c : write_cases()) cases.push_back(c);
  for (const Case& c : cases) {
    // All cases share one EXPECT line, so the trace with table, columns and texts is what
    // identifies the case that failed.
    std::string trace = c.read_table ? "read" : "write";
    for (const auto& [col, text] : c.changes) trace += " [" + std::to_string(col) + "]=" + text;
    SCOPED_TRACE(trace);
    // The messages begin with "!!" and follow the row number directly, so no separator is added
    // between the two parts.
    const std::string prefix = c.read_table ? "Error in Read, row 3" : "Error in Write, row 3";
    EXPECT_EQ(run(c), c.message ? prefix + c.message : "");
  }
}

TEST(BACnetValidation, OnlyEnabledRowsUpToTheFirstBlankKeyAreChecked) {
  BACnetAccessTables t;
  EXPECT_TRUE(Controllo_dati(t));  // empty tables pass
  put(t.read, 1, kGoodRead, {});
  // "Yes" is in the list because the whole cell has to be a Y; beginning with one is not enough.
  for (const char* skipped : {"", "N", "n", "Yes"}) {
    // The bad instance proves that the row is skipped: it would fail at once if it were checked.
    put(t.read, 2, kGoodRead, {{read_col::Enable, skipped}, {read_col::Instance, "bad"}});
    EXPECT_TRUE(Controllo_dati(t)) << "Enable '" << skipped << "'";
  }
  // Lower case "y" is enabled: the compiler sends such a row, so it is checked.
  put(t.read, 2, kGoodRead, {{read_col::Enable, " y"}, {read_col::Instance, "bad"}});
  EXPECT_EQ(Controllo_dati(t).error(), "Error in Read, row 2!! Instance must be between 0 and 4294967295");

  // Filling row 2 again from the good row also restores its Enable and Instance. An address of one
  // blank counts as blank, so the table ends here and the bad row 3 is not reached.
  put(t.read, 2, kGoodRead, {{read_col::Address, " "}});
  put(t.read, 3, kGoodRead, {{read_col::Instance, "bad"}});
  EXPECT_TRUE(Controllo_dati(t));  // row 2 ends the table

  // The read table is checked completely before the write table.
  put(t.write, 1, kGoodWrite, {{write_col::Instance, "bad"}});
  // The address is back, so rows 2 and 3 are both in the table and both bad, and so is row 1 of
  // the write table. The error has to name the first of them, row 2 of the read table.
  put(t.read, 2, kGoodRead, {{read_col::MaxErr, "bad"}});
  EXPECT_EQ(Controllo_dati(t).error(), "Error in Read, row 2!! Max Err must be between 0 and 65535");
}

TEST(BACnetValidation, CheckDestAddOnItsOwn) {
  // The arguments are the byte list, the number of bytes wanted, whether the row is in the read
  // table, and the row number. The last two serve the error text.
  EXPECT_TRUE(Check_Dest_Add("1,2,3,4,5,6,7,8", 8, true, 1));
  EXPECT_EQ(Check_Dest_Add("1,2", 1, false, 12).error(),
            "Error in Write, row 12!! Destination Address has too many bytes");
  // Blank text counts as no bytes at all, not as one bad byte, so the message is about the number
  // of bytes.
  EXPECT_EQ(Check_Dest_Add("  ", 1, true, 4).error(),
            "Error in Read, row 4!! Destination Address has too few bytes");
  // The gap between the commas counts as a byte without a value. Three are wanted and three are
  // found, so the complaint is about the value and not the count.
  EXPECT_EQ(Check_Dest_Add("1,,2", 3, true, 4).error(),
            "Error in Read, row 4!! Bytes of Destination Address must be between 0 and 255");
}

TEST(BACnetValidation, ValidateHookChecksTheProjectDocument) {
  test::TempDir dir;
  // Type 1 is read from this file and makes the address a slave ID, which is why the IP address in
  // the first document below is refused.
  test::write_file(dir.path() / "ParGen.xml", "<ParGen><BACnet_Master_Type>1</BACnet_Master_Type></ParGen>");
  // Replaces the access document with the given read rows and an empty write table; the ParGen.xml
  // above stays in force for all three documents.
  const auto doc = [&](const std::string& rows) {
    test::write_file(dir.path() / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
  };
  doc("<row Enable='Y' IP_Address_Slave_ID='10.0.0.1' Object_Type='Analog Input' Instance='1' "
      "Property='Present Value (85)' NumByte='4' PollTime='1000' MaxError='0'/>");
  Status r = validate_bacnet_document(dir.str());
  ASSERT_FALSE(r);
  // Refused marks a document that was read but breaks a rule. The malformed document at the end
  // must give another kind, so that callers can tell the two apart.
  EXPECT_EQ(r.error_kind(), Error_Kind::Refused);
  EXPECT_EQ(r.error(), "Error in Read, row 1!! Slave ID must be between 0 and 254");

  // Enable is absent here, and 5 lies within the slave ID range of 0 to 254.
  doc("<row IP_Address_Slave_ID='5' Object_Type='Analog Input' Instance='1' "
      "Property='Present Value (85)' NumByte='4' PollTime='1000' MaxError='0'/>");
  EXPECT_TRUE(validate_bacnet_document(dir.str()));

  doc("<row");
  r = validate_bacnet_document(dir.str());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error_kind(), Error_Kind::Refused);
}

// The window makes the cell a failure names current: its table, its row and the column of
// the failing rule.
TEST(BACnetValidation, FailureNamesTheCellOfItsRule) {
  // Like Case, but with the column expected to be at fault in place of the message.
  struct PlaceCase {
    bool read_table;
    Cells changes;
    int col;
  };
  // Where several cells take part in a rule, the one at fault is named: length 7 points to DLen,
  // while M2 with a single byte points to DAdd, because there the length is valid.
  const PlaceCase cases[] = {
      {true, {{read_col::Address, "1.2.3"}}, read_col::Address},
      {true, {{read_col::Property, "Colour"}}, read_col::Property},
      {true, {{read_col::MaxErr, "-1"}}, read_col::MaxErr},
      {true, {{read_col::EnDest, "Y"}, {read_col::DNet, "5"}, {read_col::DLen, "7"}}, read_col::DLen},
      {true, {{read_col::EnDest, "Y"}, {read_col::DNet, "5"}, {read_col::DLen, "M2"}, {read_col::DAdd, "1"}},
       read_col::DAdd},
      {false, {{write_col::DataType, "Boolean"}}, write_col::DataType},
      {false, {{write_col::NByte, "-1"}}, write_col::NByte},
      {false, {{write_col::OnTimer, "Y"}, {write_col::PollTime, "x"}}, write_col::PollTime},
  };
  for (const PlaceCase& c : cases) {
    BACnetAccessTables t;
    for (int r = 1; r <= 3; ++r) {
      put(t.read, r, kGoodRead, r == 3 && c.read_table ? c.changes : Cells{});
      put(t.write, r, kGoodWrite, r == 3 && !c.read_table ? c.changes : Cells{});
    }
    // The optional second argument receives the place of the failure: table 0 for read or 1 for
    // write, then the row and the column.
    CellPlace where;
    EXPECT_FALSE(Controllo_dati(t, &where));
    EXPECT_EQ(where.table, c.read_table ? 0 : 1) << c.col;
    EXPECT_EQ(where.row, 3) << c.col;
    EXPECT_EQ(where.col, c.col);
  }
}

}  // namespace
}  // namespace mosaicor
