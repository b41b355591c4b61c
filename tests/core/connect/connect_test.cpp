// Connect: the SNMP rows it adds for BACnet rows, the names it gives them, the write rows it
// moves, and the limits it keeps. Each result is checked with the tables' own validation and
// the byte map, the two judges a project meets afterwards.
#include <gtest/gtest.h>

#include "core/connect/connect_rows.h"
#include "core/connect/mib_names.h"
#include "core/editors/bacnet_validation.h"
#include "core/editors/snmp_validation.h"
#include "core/editors/table_maps.h"
#include "core/mapping/map_rows.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

// The first word goes to lower case, later words start with a capital, and separators vanish.
// Accented letters turn into plain ones, ü to u and ß to ss. The second argument is put before a
// text that starts with a digit, and becomes the whole name when no usable letter is left.
TEST(MibIdentifier, FreeTextBecomesANameTheSnmpTableTakes) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"AI_1", "ai1"},
      {"Room temp North", "roomTempNorth"},
      {"  supply-air.temp  ", "supplyAirTemp"},
      {"Raumtemperatur Büro", "raumtemperaturBuro"},
      {"Straße Ærø", "strasseAero"},
      {"1st floor", "ai1stFloor"},  // a digit first takes the type before it
      {"42", "ai42"},
      {"温度", "ai"},                 // nothing of it is a Latin letter
      {"", "ai"},
      {"CO2 level", "co2Level"},
  };
  for (const Case& c : cases) {
    const std::string name = mib_identifier(c.text, "ai");
    EXPECT_EQ(name, c.expected) << c.text;
    // The table's own check gives true for a text it refuses, so false is the pass here. It ties
    // the generator to the rule it has to satisfy.
    EXPECT_FALSE(Check_Error_CommName_Desc(name, 1)) << name;
  }
}

// A name has at most 15 characters, and a number or suffix must fit inside that limit, so the base
// gives way. With "Set" only 12 characters of the base remain: averyLongNam + Set.
TEST(MibNamePool, NamesAreShortenedAndNumberedOnCollisions) {
  Mib_Name_Pool pool;
  pool.reserve("Temp");  // a Description already in the tables
  struct Case {
    const char* base;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"roomTemperatureNorth", "", "roomTemperature"},
      {"roomTemperatureSouth", "", "roomTemperatur2"},  // cut to 15, then numbered
      {"temp", "", "temp2"},                            // letter case does not make another name
      {"ai1", "", "ai1"},
      {"ai1", "", "ai1n2"},                             // not "ai12", which reads as object 12
      {"ai1", "", "ai1n3"},
      {"data", "", "data2"},                            // the module's own names are taken
      {"trapval1", "", "trapval1n2"},
      {"ao1", "Set", "ao1Set"},
      {"averyLongNameOfAnObject", "Set", "averyLongNamSet"},
  };
  // One pool serves all the cases and remembers what it gave out, so their order matters: the
  // three "ai1" cases yield ai1, ai1n2 and ai1n3 only in this sequence.
  for (const Case& c : cases) EXPECT_EQ(pool.take(c.base, c.suffix), c.expected) << c.base;
}

// Cells of the BACnet tables as an import writes them.
void read_row(BACnetAccessTables& t, int r, const char* type, int instance, int nbyte, int position,
              const std::string& mnemonic) {
  using namespace read_col;
  // Cells hold text, numbers included. Position and NByte decide which shared bytes the row fills:
  // position 5 with 4 bytes covers 5 to 8.
  const std::pair<int, std::string> cells[] = {
      {Enable, "Y"}, {Address, "127.0.0.5"}, {ObjectType, type}, {Instance, std::to_string(instance)},
      {Property, "Present Value (85)"}, {NByte, std::to_string(nbyte)}, {EnDest, "N"}, {PollTime, "1000"},
      {MaxErr, "0"}, {Position, std::to_string(position)}, {StartBit, "0"}, {Conversion, ""}, {Mnemonic, mnemonic}};
  for (const auto& [col, text] : cells) t.read.set_cell(r, col, text);
}

void write_row(BACnetAccessTables& t, int r, const char* type, const char* data_type, int instance, int nbyte,
               int position, const std::string& mnemonic) {
  using namespace write_col;
  // OnChange starts as "N" so that a test can see Connect turn it on.
  const std::pair<int, std::string> cells[] = {
      {Enable, "Y"}, {Address, "127.0.0.5"}, {ObjectType, type}, {DataType, data_type},
      {Instance, std::to_string(instance)}, {Property, "Present Value (85)"}, {Priority, "0"},
      {NByte, std::to_string(nbyte)}, {EnDest, "N"}, {OnChange, "N"}, {OnTimer, "N"}, {PollTime, "1000"},
      {MaxErr, "0"}, {Position, std::to_string(position)}, {StartBit, "0"}, {Conversion, ""}, {Mnemonic, mnemonic}};
  for (const auto& [col, text] : cells) t.write.set_cell(r, col, text);
}

// Both table sets get the same map type before any row is added, because it decides which side
// carries the scale.
struct Tables {
  explicit Tables(int map_type) {
    bacnet.map_type = map_type;
    Hide_Columns(snmp, map_type);
  }
  BACnetAccessTables bacnet;
  SnmpTables snmp;

  // Validation of both tables and the byte map's findings on the connected rows.
  void expect_clean(const Connect_Outcome& outcome) const {
    // test::refusal gives nullopt when a check accepts, and otherwise a value that the failure
    // output can show.
    EXPECT_EQ(test::refusal(Controllo_dati(bacnet)), std::nullopt);
    EXPECT_EQ(test::refusal(Controllo_dati(snmp)), std::nullopt);
    // The map is built afresh from the tables as they stand after connecting, so it sees moved
    // write rows at their new positions.
    const ByteMap map = tables_map(bacnet, snmp);
    EXPECT_TRUE(map.conflicts.empty());
    EXPECT_EQ(connect_map_problems(map, outcome), std::vector<std::string>{});
  }
};

// An imported device: read rows from byte 0 on, write rows of the commandable objects from
// byte 0 on as well (each table counts its own positions).
void imported_device(BACnetAccessTables& t) {
  // The read rows fill bytes 0-3, 4 and 5-8, which makes byte 9 the first free one. The write rows
  // below take byte 0 and bytes 1-4, so both collide with read rows until Connect moves them.
  read_row(t, 1, "Analog Input", 1, 4, 0, "AI_1 - Room temperature");
  read_row(t, 2, "Binary Output", 1, 1, 4, "BO_1 - Pump");
  read_row(t, 3, "Analog Value", 1, 4, 5, "AV_1 - Set point");
  write_row(t, 1, "Binary Output", "Enumerated", 1, 1, 0, "BO_1 - Pump");
  write_row(t, 2, "Analog Value", "Real", 1, 4, 1, "AV_1 - Set point");
}

TEST(Connect, AnImportedDeviceIsConnectedWithTheScaleOnTheMapTypesSide) {
  // Map type 1 scales in the SNMP row and sets the BACnet conversion to "None"; map type 0 does it
  // the other way round. Scaling on both sides would apply the factor twice.
  for (const int map_type : {0, 1}) {
    SCOPED_TRACE(map_type);
    Tables t(map_type);
    imported_device(t.bacnet);
    Connect_Options options;
    options.scale = Connect_Scale::Times10;
    options.traps_to = "127.0.0.9";
    const Connect_Outcome out = Connect_To_SNMP(t.bacnet, t.snmp, options);
    ASSERT_EQ(out.read_count(), 3);
    ASSERT_EQ(out.write_count(), 2);
    EXPECT_TRUE(out.left.empty());
    t.expect_clean(out);

    // Read objects on exactly the read rows' bytes.
    using namespace snmp_read_col;
    const CellTable& r = t.snmp.read;
    // Columns are Description, Type, Position, Bit, NumBits and Conversion. NumBits is the BACnet
    // NByte times 8, so 4 bytes become 32. The binary object stays at "None" under both map types.
    const char* expected[][6] = {{"ai1", "Int", "0", "0", "32", map_type == 1 ? "Float * 10" : "None"},
                                 {"bo1", "Int", "4", "0", "8", "None"},
                                 {"av1", "Int", "5", "0", "32", map_type == 1 ? "Float * 10" : "None"}};
    for (int k = 1; k <= 3; ++k) {
      const auto& e = expected[k - 1];
      EXPECT_EQ(r.cell(k, Description), e[0]);
      EXPECT_EQ(r.cell(k, Type), e[1]);
      EXPECT_EQ(r.cell(k, Position), e[2]);
      EXPECT_EQ(r.cell(k, Bit), e[3]);
      EXPECT_EQ(r.cell(k, NumBits), e[4]);
      EXPECT_EQ(r.cell(k, Conversion), e[5]);
      EXPECT_EQ(r.cell(k, Community_Name), "Public");
      EXPECT_EQ(r.cell(k, On_Change), "Y");
      EXPECT_EQ(r.cell(k, IP_Address), "127.0.0.9");
    }
    EXPECT_EQ(t.bacnet.read.cell(1, read_col::Conversion), map_type == 1 ? "None" : "(Float to Int) * 10");
    EXPECT_EQ(t.bacnet.read.cell(2, read_col::Conversion), "") << "no scale for a binary object";

    // The write rows sat on bytes the read rows fill: moved to the first free bytes.
    ASSERT_EQ(out.moves.size(), 2u);
    // The moves run in row order and each one takes its bytes at once: the 1-byte row gets 9, so
    // the 4-byte row starts at 10 and ends at 13.
    EXPECT_EQ(out.moves[0].to, 9);
    EXPECT_EQ(out.moves[1].from, 1);
    EXPECT_EQ(out.moves[1].to, 10);
    EXPECT_EQ(t.bacnet.write.cell(2, write_col::Position), "10");
    // The imported row said "N"; connecting switches it on.
    EXPECT_EQ(t.bacnet.write.cell(2, write_col::OnChange), "Y");
    EXPECT_EQ(t.bacnet.write.cell(2, write_col::Conversion), map_type == 1 ? "None" : "(Int to Float) / 10");
    const CellTable& w = t.snmp.write;
    // Read and write object of one point need different names, and the suffix keeps av1Set apart
    // from av1.
    EXPECT_EQ(w.cell(2, snmp_write_col::Description), "av1Set");
    // The SNMP row must carry the position after the move, not the imported 1, or the two rows
    // would use different bytes.
    EXPECT_EQ(w.cell(2, snmp_write_col::Position), "10");
    EXPECT_EQ(w.cell(2, snmp_write_col::Community_Name), "Private");
    EXPECT_EQ(w.cell(2, snmp_write_col::Conversion), map_type == 1 ? "Float * 10" : "None");

    // A second run finds every row connected and changes nothing.
    const Connect_Outcome again = Connect_To_SNMP(t.bacnet, t.snmp, options);
    EXPECT_TRUE(again.connected.empty());
    EXPECT_TRUE(again.left.empty()) << "rows already connected are no news when every row is asked for";
  }
}

TEST(Connect, WriteRowsMoveFirstFitIntoFragmentedFreeSpaceAndStayWhenNothingFits) {
  Tables t(1);
  // Read rows fill the array but for bytes 200-202 and 403-406.
  const int reads[][2] = {{0, 200}, {203, 200}, {407, 200}, {607, 200}, {807, 200}, {1007, 17}};
  // Rows too long for an SNMP object still occupy the array, which is what makes them useful as
  // filler here.
  for (int k = 0; k < 6; ++k) read_row(t.bacnet, k + 1, "Analog Input", k + 1, reads[k][1], reads[k][0], "");
  write_row(t.bacnet, 1, "Analog Value", "Real", 1, 4, 0, "");
  write_row(t.bacnet, 2, "Binary Value", "Enumerated", 2, 2, 10, "");
  write_row(t.bacnet, 3, "Binary Value", "Enumerated", 3, 2, 20, "");
  write_row(t.bacnet, 4, "Binary Value", "Enumerated", 4, 1, 30, "");
  const Connect_Outcome out = Connect_To_SNMP(t.bacnet, t.snmp, {});

  ASSERT_EQ(out.moves.size(), 3u);
  // First fit in row order: row 1 takes 403-406, row 2 takes 200-201, and row 3 needs two bytes
  // when just 202 is left. Row 4 needs one and gets it.
  EXPECT_EQ(out.moves[0].to, 403) << "4 bytes do not fit the 3-byte gap";
  EXPECT_EQ(out.moves[1].to, 200);
  EXPECT_EQ(out.moves[2].to, 202) << "row 4 takes the byte row 3 could not use";
  EXPECT_EQ(t.bacnet.write.cell(3, write_col::Position), "20") << "a row that finds no room stays where it was";
  EXPECT_EQ(t.snmp.write.cell(4, snmp_write_col::Community_Name), "");
  // Read rows of more than 16 bytes have no SNMP object; the 17-byte one neither.
  int too_long = 0, no_room = 0;
  // The limit of 16 bytes is 128 bits. All six read rows exceed it, the last by a single byte.
  for (const Row_Not_Connected& l : out.left) {
    too_long += l.why == Not_Connected::Too_Long;
    no_room += l.why == Not_Connected::No_Free_Bytes && l.table == MapTable::Write && l.row == 3;
  }
  EXPECT_EQ(too_long, 6);
  EXPECT_EQ(no_room, 1);
  // Row 3 still overlaps a read row at byte 20, but it was not connected, so it is no problem of
  // this outcome.
  EXPECT_EQ(connect_map_problems(tables_map(t.bacnet, t.snmp), out), std::vector<std::string>{});
}

TEST(Connect, AFullArrayAndFullSnmpTablesLeaveRowsOutAndCountThem) {
  Tables t(1);
  // 256 rows of 4 bytes fill all 1024 bytes of the array.
  for (int k = 0; k < 256; ++k) read_row(t.bacnet, k + 1, "Analog Input", k + 1, 4, 4 * k, "");
  write_row(t.bacnet, 1, "Analog Value", "Real", 1, 4, 8, "");
  for (int k = 1; k <= 255; ++k) {  // 255 SNMP read rows in use: room for one more
    // A disabled row still holds its place: Connect must append after it and not reuse it.
    t.snmp.read.set_cell(k, snmp_read_col::Enable, "N");
    t.snmp.read.set_cell(k, snmp_read_col::Community_Name, "Public");
  }
  const Connect_Outcome out = Connect_To_SNMP(t.bacnet, t.snmp, {});
  // The first BACnet row takes SNMP row 256, the last one; the other 255 are reported as left out.
  EXPECT_EQ(out.read_count(), 1);
  EXPECT_EQ(t.snmp.read.cell(256, snmp_read_col::Position), "0");
  int full = 0, no_room = 0;
  for (const Row_Not_Connected& l : out.left) {
    full += l.why == Not_Connected::Snmp_Table_Full;
    no_room += l.why == Not_Connected::No_Free_Bytes;
  }
  EXPECT_EQ(full, 255);
  EXPECT_EQ(no_room, 1) << "every byte is filled by a read row";
  // A write row that cannot be placed keeps its old position although it overlaps a read row.
  EXPECT_EQ(t.bacnet.write.cell(1, write_col::Position), "8");
}

TEST(Connect, ChosenRowsOnlyAndTheReasonsForTheOthers) {
  Tables t(0);
  imported_device(t.bacnet);
  read_row(t.bacnet, 4, "Analog Input", 9, 4, 1022, "past the end");
  Connect_Options options;
  // Blanks and letter case are ignored and a range includes both ends, so "r7-8" adds 7 and 8. The
  // W entry goes to the write rows and does not appear in read_rows.
  ASSERT_EQ(test::refusal(parse_connect_rows("r2,r4, W2 ,r7-8", options)), std::nullopt);
  EXPECT_EQ(options.read_rows, (std::vector<int>{2, 4, 7, 8}));
  const Connect_Outcome out = Connect_To_SNMP(t.bacnet, t.snmp, options);
  ASSERT_EQ(out.connected.size(), 2u);
  EXPECT_EQ(out.connected[0].row, 2);
  EXPECT_EQ(out.connected[1].table, MapTable::Write);
  std::vector<std::pair<int, Not_Connected>> left;
  for (const Row_Not_Connected& l : out.left) left.emplace_back(l.row, l.why);
  // Order counts in this comparison: chosen numbers without a row come first, then rows that exist
  // but cannot be connected. Read row 4 would cover bytes 1022 to 1025.
  EXPECT_EQ(left, (std::vector<std::pair<int, Not_Connected>>{
                      {7, Not_Connected::Not_A_Row}, {8, Not_Connected::Not_A_Row}, {4, Not_Connected::Past_End}}));
  EXPECT_NE(connect_summary(out).find("Read row 4 not connected: it runs past byte 1023"), std::string::npos)
      << connect_summary(out);

  // Refused are an unknown letter, row 0, a reversed range, a missing number, an open range and a
  // row beyond the table's 512.
  for (const char* wrong : {"x1", "r0", "r5-2", "r", "r1-", "r513"}) {
    Connect_Options o;
    EXPECT_NE(test::refusal(parse_connect_rows(wrong, o)), std::nullopt) << wrong;
  }
}

// Rows that overlap one connected before them in the same run (two read rows filling the
// same bytes, two write rows on the same bytes) are named with the row they meet, also when
// every row is asked for; rows connected before the run stay no news.
TEST(Connect, RowsOverlappingARowConnectedBeforeThemAreNamed) {
  Tables t(0);
  read_row(t.bacnet, 1, "Analog Input", 1, 4, 0, "AI_1");
  read_row(t.bacnet, 2, "Analog Input", 2, 4, 2, "AI_2");  // bytes 2-5: meets row 1
  read_row(t.bacnet, 3, "Analog Input", 3, 4, 8, "AI_3");
  write_row(t.bacnet, 1, "Analog Value", "Real", 1, 4, 20, "AV_1");
  write_row(t.bacnet, 2, "Analog Value", "Real", 2, 4, 22, "AV_2");  // meets write row 1
  const Connect_Outcome out = Connect_To_SNMP(t.bacnet, t.snmp, {});
  EXPECT_EQ(out.read_count(), 2);
  EXPECT_EQ(out.write_count(), 1);
  ASSERT_EQ(out.left.size(), 2u);
  EXPECT_EQ(out.left[0].table, MapTable::Read);
  EXPECT_EQ(out.left[0].row, 2);
  EXPECT_EQ(out.left[0].why, Not_Connected::Overlaps);
  EXPECT_EQ(out.left[0].other, 1);
  EXPECT_EQ(out.left[1].table, MapTable::Write);
  EXPECT_EQ(out.left[1].row, 2);
  EXPECT_EQ(out.left[1].other, 1);
  const std::string summary = connect_summary(out);
  EXPECT_NE(summary.find("Read row 2 not connected: its bytes meet row 1, connected just before it"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Write row 2 not connected: its bytes meet row 1"), std::string::npos) << summary;

  const Connect_Outcome again = Connect_To_SNMP(t.bacnet, t.snmp, {});
  EXPECT_TRUE(again.connected.empty());
  EXPECT_TRUE(again.left.empty()) << "served by the rows of the first run: already connected";
}

TEST(Connect, OptionsMustSuitTheSnmpTable) {
  struct Case {
    const char* read;
    const char* traps;
    bool ok;
  } cases[] = {{"Public", "", true}, {"pub lic", "", false}, {"abcdefghijklmnop", "", false},
               {"", "", false},      {"Public", "10.0.0.1", true}, {"Public", "10.0.0", false}};
  // A community needs 1 to 15 characters without a blank; the third one has 16. An empty trap
  // address is allowed, a partial one is not.
  for (const Case& c : cases) {
    Connect_Options o;
    o.read_community = c.read;
    o.traps_to = c.traps;
    EXPECT_EQ(check_connect_options(o).ok(), c.ok) << c.read << " " << c.traps;
  }
  // Scales are named by their bare factor, and a factor the options do not offer is refused, not
  // rounded to a near one.
  EXPECT_EQ(connect_scale_named("100").value(), Connect_Scale::Times100);
  EXPECT_FALSE(connect_scale_named("1000"));
}

}  // namespace
}  // namespace mosaicor
