/*
 * Validates the SNMP tables with Controllo_dati, starting from two rows per table that pass and
 * spoiling a few cells. The read table is examined before the write table, and the first failure
 * gives the message and, on request, the place of the cell. Rows that are not enabled are skipped,
 * while the first blank Community Name ends a table. Equal descriptions are refused across both
 * tables, with a text that names no row.
 */
#include <gtest/gtest.h>

#include "core/editors/snmp_validation.h"
#include "tests/support/test_support.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

namespace rc = snmp_read_col;
namespace wc = snmp_write_col;

// Two valid rows in each table (map type as given), so a case can spoil row 2.
SnmpTables valid_tables(int map_type) {
  SnmpTables t;
  const test::TempDir dir;
  // There is no trap document at this path, so the grids get their initial rows. From row 3 on
  // Community Name is empty, which ends the check after the two rows filled below.
  EXPECT_TRUE(Show_SNMP_Tables(t, test::write_map_type(dir.path(), map_type), "/nonexistent/SNMP_Trap.xml"));
  for (int r = 1; r <= 2; ++r) {
    const std::string n = std::to_string(r);
    // The lists follow the grid from column 1 on, so the text at index c goes to column c + 1. The
    // row number n keeps the four descriptions different: temp1, temp2, out1 and out2.
    const std::vector<std::string> read = {"Y", "Public", "Int", "N", "N", "Y", "5000", "10",
                                           "3", "16", "temp" + n, "192.168.1.125", "None", ""};
    const std::vector<std::string> write = {"Y", "Private", "String", "20", "0", "4", "out" + n, "Float", ""};
    for (std::size_t c = 0; c < read.size(); ++c) t.read.set_cell(r, static_cast<int>(c) + 1, read[c]);
    for (std::size_t c = 0; c < write.size(); ++c) t.write.set_cell(r, static_cast<int>(c) + 1, write[c]);
  }
  return t;
}

std::string row_error(int row, int text) { return texts::tr(2560) + std::to_string(row) + texts::tr(text); }

// Row 1 stays valid, so the 2 in the message has to come from the spoiled row. Several cells are
// given where one rule depends on another cell, such as Time, which counts only while On_Timer is
// ticked.
struct RuleCase {
  SnmpTable table;
  std::vector<std::pair<int, std::string>> cells;  // row 2's changed cells
  int expected_text;                                // 0: valid
  int map_type = 1;
};

TEST(SnmpValidation, EveryRuleShowsItsTextWithTheRowNumber) {
  const auto R = SnmpTable::Read;
  const auto W = SnmpTable::Write;
  // The starting read rows are Int with start bit 3, the write rows String with start bit 0. A
  // read case for String therefore sets Bit to 0 to keep clear of text 2565, while in a write row
  // Bit 1 alone leads to 2572. NumBits 0 is refused, and the upper limit is 32 for Int, also
  // written int or INT, and 16 for String. An empty Conversion is refused under map type 1 and
  // accepted under 0.
  const RuleCase cases[] = {
      // Read table.
      {R, {{rc::Community_Name, "pub lic"}}, 2576},
      {R, {{rc::Community_Name, "Pub-1"}}, 2576},
      {R, {{rc::Community_Name, "P\xC3\xBA"}}, 2576},
      {R, {{rc::Type, ""}}, 2561},
      {R, {{rc::Type, "  "}}, 2561},
      {R, {{rc::Time, "0"}}, 2562},
      {R, {{rc::Time, ""}}, 2562},
      {R, {{rc::Time, "1000000001"}}, 2562},
      {R, {{rc::Time, "abc"}}, 2562},
      {R, {{rc::Time, "1000000000"}}, 0},
      {R, {{rc::On_Timer, "N"}, {rc::Time, ""}}, 0},
      {R, {{rc::On_Timer, "n"}, {rc::Time, "0"}}, 0},
      {R, {{rc::On_Timer, "y"}, {rc::Time, "0"}}, 2562},
      {R, {{rc::Position, ""}}, 2563},
      {R, {{rc::Bit, " "}}, 2564},
      {R, {{rc::Type, "String"}, {rc::NumBits, "4"}}, 2565},
      {R, {{rc::Type, "Strange"}, {rc::NumBits, "4"}}, 2565},
      {R, {{rc::Type, "String"}, {rc::Bit, "0"}, {rc::NumBits, "16"}}, 0},
      {R, {{rc::NumBits, "33"}}, 2566},
      {R, {{rc::NumBits, "0"}}, 2566},
      {R, {{rc::NumBits, "x"}}, 2566},
      {R, {{rc::Type, "int"}, {rc::NumBits, "32"}}, 0},
      {R, {{rc::Type, "String"}, {rc::Bit, "0"}, {rc::NumBits, "32"}}, 2567},
      {R, {{rc::Type, "String"}, {rc::Bit, "0"}, {rc::NumBits, "0"}}, 2567},
      {R, {{rc::Description, "Abc"}}, 2577},
      {R, {{rc::Description, "1abc"}}, 2577},
      {R, {{rc::Description, "ab_c"}}, 2577},
      {R, {{rc::Description, "ab c"}}, 2577},
      {R, {{rc::Description, "abc1"}}, 0},
      {R, {{rc::Description, ""}}, 0},
      {R, {{rc::IP_Address, ""}}, 2568},
      {R, {{rc::IP_Address, "192.168.2"}}, 2568},
      {R, {{rc::IP_Address, "192.168.2.205.1"}}, 2568},
      {R, {{rc::IP_Address, "256.1.1.1"}}, 2568},
      {R, {{rc::Conversion, ""}}, 2585},
      {R, {{rc::Conversion, ""}}, 0, 0},
      // Write table.
      {W, {{wc::Community_Name, "Priv_ate"}}, 2578},
      {W, {{wc::Type, ""}}, 2569},
      {W, {{wc::Position, ""}}, 2570},
      {W, {{wc::Bit, ""}}, 2571},
      {W, {{wc::Bit, "1"}}, 2572},
      {W, {{wc::Type, "Int"}, {wc::Bit, "7"}, {wc::NumBits, "33"}}, 2573},
      {W, {{wc::Type, "INT"}, {wc::Bit, "7"}, {wc::NumBits, "32"}}, 0},
      {W, {{wc::NumBits, "17"}}, 2574},
      {W, {{wc::NumBits, "-1"}}, 2574},
      {W, {{wc::Description, "Out"}}, 2579},
      {W, {{wc::Conversion, " "}}, 2586},
      {W, {{wc::Conversion, ""}}, 0, 0},
  };
  for (const RuleCase& c : cases) {
    SnmpTables t = valid_tables(c.map_type);
    std::string where = c.table == R ? "read" : "write";
    for (const auto& [col, text] : c.cells) {
      t.table(c.table).set_cell(2, col, text);
      where += " col " + std::to_string(col) + "='" + text + "'";
    }
    const Status s = Controllo_dati(t);
    if (c.expected_text == 0) {
      EXPECT_TRUE(s) << where << ": " << (s ? "" : s.error());
    } else {
      // Ends the test on an unexpected pass, which would have no error text to compare.
      ASSERT_FALSE(s) << where;
      EXPECT_EQ(s.error(), row_error(2, c.expected_text)) << where;
    }
  }
}

TEST(SnmpValidation, MessageJoinsPrefixRowAndRuleWithoutSeparators) {
  SnmpTables t = valid_tables(1);
  // Bit is 3 from valid_tables, so the new type alone breaks the start bit rule. The literal below
  // pins the wording, which row_error merely takes from the text table.
  t.read.set_cell(1, rc::Type, "String");
  t.read.set_cell(1, rc::NumBits, "4");
  const Status s = Controllo_dati(t);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "Error row 1!! [SNMP Read] Start Bit must be 0 if Type is String");
}

TEST(SnmpValidation, FirstFailureWinsReadBeforeWrite) {
  SnmpTables t = valid_tables(1);
  // The write row has the lower number but is examined later. In read row 2 the Position rule,
  // text 2563, comes before the Description rule, text 2577.
  t.write.set_cell(1, wc::Type, "");
  t.read.set_cell(2, rc::Position, "");
  t.read.set_cell(2, rc::Description, "Bad");  // a later rule of the same row
  const Status s = Controllo_dati(t);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), row_error(2, 2563));
}

TEST(SnmpValidation, DuplicateDescriptionsShowText2580Alone) {
  struct Case {
    const char* name;
    void (*change)(SnmpTables&);
    bool ok;
  };
  // Descriptions are compared by exact letters: out1 in read row 2 equals the one in write row 1,
  // whereas oUT1 does not. Two empty ones count as equal, but a single empty one is accepted.
  const Case cases[] = {
      {"read equals write", [](SnmpTables& t) { t.read.set_cell(2, rc::Description, "out1"); }, false},
      {"within read", [](SnmpTables& t) { t.read.set_cell(2, rc::Description, "temp1"); }, false},
      {"two empty",
       [](SnmpTables& t) {
         t.read.set_cell(1, rc::Description, "");
         t.write.set_cell(2, wc::Description, "");
       },
       false},
      {"one empty", [](SnmpTables& t) { t.read.set_cell(1, rc::Description, ""); }, true},
      {"letter case differs", [](SnmpTables& t) { t.read.set_cell(2, rc::Description, "oUT1"); }, true},
      {"duplicate in a disabled row",
       [](SnmpTables& t) {
         t.read.set_cell(2, rc::Description, "out1");
         t.read.set_cell(2, rc::Enable, "N");
       },
       true},
  };
  for (const Case& c : cases) {
    SnmpTables t = valid_tables(1);
    c.change(t);
    const Status s = Controllo_dati(t);
    EXPECT_EQ(s.ok(), c.ok) << c.name;
    if (!c.ok && !s) {
      EXPECT_EQ(s.error(), "Error!! The Descriptions must be all differents") << c.name;
    }
  }
}

TEST(SnmpValidation, ExaminesEnabledRowsUpToTheFirstEmptyCommunityName) {
  SnmpTables t = valid_tables(1);
  // Disabled rows carry anything.
  t.read.set_cell(1, rc::Enable, "N");
  t.read.set_cell(1, rc::Position, "");
  t.read.set_cell(1, rc::Description, "Not valid");
  // Row 3 has an empty (blank) Community Name; row 4 below it is enabled and wrong.
  t.read.set_cell(3, rc::Community_Name, "  ");
  t.read.set_cell(4, rc::Community_Name, "Public");
  t.read.set_cell(4, rc::Type, "");
  // This row has a name, so it does not end the table; its Enable cell is what keeps the empty
  // Type from being refused.
  t.write.set_cell(3, wc::Community_Name, "Public");
  t.write.set_cell(3, wc::Enable, "");  // not "Y": skipped
  EXPECT_TRUE(Controllo_dati(t));

  // Both tables end at row 1, so a new project passes although its descriptions are all empty and
  // would otherwise count as equal.
  SnmpTables fresh;  // every row enabled, no Community Name anywhere
  ASSERT_TRUE(Show_SNMP_Tables(fresh, "/nonexistent/ParGen.xml", "/nonexistent/SNMP_Trap.xml"));
  EXPECT_TRUE(Controllo_dati(fresh));
}

TEST(SnmpValidation, CheckErrorCommNameDesc) {
  struct Case {
    const char* text;
    int type;
    bool error;
  };
  // Type 1 is the rule for Description: a lower-case letter first, then letters and digits. Type
  // 0, for Community Name, takes letters and digits in any place, so 1pub passes there while 1abc
  // fails under 1. Empty text passes under both, and a space fails under both.
  const Case cases[] = {
      {"abc1", 1, false}, {"Abc", 1, true},     {"1abc", 1, true},  {"ab_c", 1, true},
      {"ab c", 1, true},  {"", 1, false},       {"", 0, false},     {"Public", 0, false},
      {"1pub", 0, false}, {"pub-lic", 0, true}, {"caf\xC3\xA9", 0, true}, {"zZ09", 1, false},
      {"a", 1, false},    {"Z", 0, false},      {" a", 1, true},    {"a ", 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check_Error_CommName_Desc(c.text, c.type), c.error) << "'" << c.text << "' type " << c.type;
}

// The window makes the cell a failure names current: table, row and the rule's column.
TEST(SnmpValidation, FailureNamesTheCellOfItsRule) {
  struct PlaceCase {
    SnmpTable table;
    int col;
    std::string text;
  };
  const PlaceCase cases[] = {
      {SnmpTable::Read, rc::Community_Name, "pub lic"}, {SnmpTable::Read, rc::Time, "0"},
      {SnmpTable::Read, rc::NumBits, "33"},             {SnmpTable::Read, rc::IP_Address, "1.2.3"},
      {SnmpTable::Write, wc::Bit, ""},                  {SnmpTable::Write, wc::Conversion, ""},
  };
  for (const PlaceCase& c : cases) {
    SnmpTables t = valid_tables(1);
    t.table(c.table).set_cell(2, c.col, c.text);
    CellPlace where;
    EXPECT_FALSE(Controllo_dati(t, &where));
    // Tables count from 0 with read first, while data rows and columns count from 1 as in the
    // grid.
    EXPECT_EQ(where.table, c.table == SnmpTable::Read ? 0 : 1) << c.col;
    EXPECT_EQ(where.row, 2) << c.col;
    EXPECT_EQ(where.col, c.col);
  }
  // Equal descriptions: the message names no row, the place is the second of the pair.
  SnmpTables t = valid_tables(1);
  // The partner is temp1 in read row 1. Read comes before write, so the write cell is the second
  // of the pair.
  t.write.set_cell(2, wc::Description, "temp1");
  CellPlace where;
  EXPECT_FALSE(Controllo_dati(t, &where));
  EXPECT_EQ(where.table, 1);
  EXPECT_EQ(where.row, 2);
  EXPECT_EQ(where.col, wc::Description);
}

}  // namespace
}  // namespace mosaicor
