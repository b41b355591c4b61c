/*
 * Checks how the updater's nine-field command line is built, written as text and read back. Bank
 * type and map type choose the firmware image, four independent options become the flag fields,
 * and the project folder supplies the bin folder and, through ParGen.xml, the map type. The parser
 * must accept what the builder produces and name the field it refuses. The address check is tested
 * by itself, with its own rule for numbers. Nothing is sent, and the one test that needs files
 * writes them to a temporary folder.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "core/update/updater_command_line.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

TEST(UpdaterCommandLine, FirmwareImageByBankTypeAndMapType) {
  struct Case {
    int bank_type, map_type;
    const char* image;
  };
  // Map type 0 selects a FixMap image for bank types 0, 1 and 2. An unknown bank type such as -1
  // gets the plain MS/TP image even with map type 0.
  const Case cases[] = {
      {0, 0, "Sim48153_IP_FixMap.sim"},   {0, 1, "Sim48153_IP.sim"},
      {0, 2, "Sim48153_MSTP.sim"},        {0, -1, "Sim48153_MSTP.sim"},  // IP, odd map: MS/TP
      {1, 0, "Sim48153_MSTP_FixMap.sim"}, {1, 1, "Sim48153_MSTP.sim"},
      {2, 0, "Sim48153_MSTP_FixMap.sim"}, {2, 1, "Sim48153_MSTP.sim"},
      {2, 7, "Sim48153_MSTP.sim"},        {-1, 0, "Sim48153_MSTP.sim"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Firmware_Image_Name(c.bank_type, c.map_type), c.image)
        << "bank type " << c.bank_type << ", map type " << c.map_type;
}

TEST(UpdaterCommandLine, FlagFieldsFollowTheFourBoxesIndependently) {
  struct Case {
    Update_Options options;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {{true, true, true, true}, {"FW", "FR", "PW", "PR"}},
      {{false, true, true, true}, {"NO", "FR", "PW", "PR"}},  // read-back without write
      {{true, false, true, false}, {"FW", "NO", "PW", "NO"}},
      {{false, false, false, true}, {"NO", "NO", "NO", "PR"}},
      {{false, false, false, false}, {"NO", "NO", "NO", "NO"}},
  };
  for (const Case& c : cases) {
    const Updater_Command_Line line =
        Build_Updater_Command_Line("10.0.0.1", c.options, 0, 1, "D/MASTER", "D/PROJECTS/P");
    const std::vector<std::string> args = line.arguments();
    ASSERT_EQ(args.size(), 9u);
    // Fields 3 to 6 sit at indexes 2 to 5; the end iterator at 6 is not included.
    EXPECT_EQ(std::vector<std::string>(args.begin() + 2, args.begin() + 6), c.flags);
  }
}

TEST(UpdaterCommandLine, NineFieldsAndTheCommandText) {
  // Empty braces take the default options, which switch all four steps on. The map type 1 has no
  // field of its own and shows only in the image name.
  const Updater_Command_Line line =
      Build_Updater_Command_Line("192.168.2.205", {}, 0, 1, "D/MASTER", "D/PROJECTS/P");
  const std::string image = join_path("D/MASTER", "Sim48153_IP.sim");
  const std::string bin = join_path("D/PROJECTS/P", "bin");
  EXPECT_EQ(line.arguments(), (std::vector<std::string>{"192.168.2.205", "2007", "FW", "FR", "PW",
                                                        "PR", "0", image, bin}));
  // Only the text form puts quotes around the two paths; arguments() holds them bare.
  EXPECT_EQ(line.text(),
            "192.168.2.205 2007 FW FR PW PR 0 \"" + image + "\" \"" + bin + "\"");
}

TEST(UpdaterCommandLine, MapTypeComesFromTheProjectsParGen) {
  test::TempDir dir;
  const std::string master = "M";
  // Each call reads the project folder again, so the test can change ParGen.xml between calls. On
  // an error the helper returns an empty string, which then fails the comparison as well.
  auto image_of = [&](int bank_type) {
    const auto line = Update_Command_Line("10.0.0.1", {}, bank_type, master, dir.str());
    EXPECT_TRUE(line) << (line ? "" : line.error());
    return line ? line->firmware_image : std::string();
  };
  // No ParGen.xml: map type 1.
  EXPECT_EQ(image_of(0), join_path(master, "Sim48153_IP.sim"));
  test::write_file(dir.path() / "ParGen.xml", "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  EXPECT_EQ(image_of(1), join_path(master, "Sim48153_MSTP_FixMap.sim"));
  // A file without the key counts as map type 0, while a missing file counts as 1. Bank type 2
  // therefore gets the FixMap image here.
  test::write_file(dir.path() / "ParGen.xml", "<Par_Gen><BACnet_Master_Type>2</BACnet_Master_Type></Par_Gen>");
  EXPECT_EQ(image_of(2), join_path(master, "Sim48153_MSTP_FixMap.sim"));  // no key: 0

  // The key is never closed, so the XML is malformed. That must be reported as an error and not
  // fall back to a default map type.
  test::write_file(dir.path() / "ParGen.xml", "<Par_Gen><SNMP_MapType>1</Par_Gen>");
  EXPECT_FALSE(Update_Command_Line("10.0.0.1", {}, 0, master, dir.str()));
}

TEST(UpdaterCommandLine, ValidIP) {
  struct Case {
    const char* text;
    bool ok;
    std::array<std::string, 4> parts;
  };
  // Blanks around a part are dropped, and the text is cut at the first three dots, so a fifth part
  // stays in the last one as "4.5". The prefixes $, 0x and x mark hexadecimal: $C0 is 192, 0xA8 is
  // 168 and x0CD is 205.
  const Case cases[] = {
      {"192.168.2.205", true, {"192", "168", "2", "205"}},
      {"  192 . 168 .2. 205 ", true, {"192", "168", "2", "205"}},
      {"0.0.0.0", true, {"0", "0", "0", "0"}},
      {" $C0 . 0xA8 .2. x0CD", true, {"$C0", "0xA8", "2", "x0CD"}},  // each part by the integer rule
      {"192.168.2", false, {"192", "168", "", ""}},
      {"192.168.2.300", false, {"192", "168", "2", "300"}},
      {"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
      {"a.b.c.d", false, {"a", "b", "c", "d"}},
      {"1..3.4", false, {"1", "", "3", "4"}},
      {"-1.2.3.4", false, {"-1", "2", "3", "4"}},
      {"", false, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const Valid_IP_Result r = Valid_IP(c.text);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    // The parts are compared for accepted addresses; for a refused text the test looks at ok
    // alone.
    if (c.ok) {
      EXPECT_EQ(r.parts, c.parts) << c.text;
    }
  }
  EXPECT_EQ(Valid_IP(" 10.0.0.255").octets, (std::array<int, 4>{10, 0, 0, 255}));
  EXPECT_EQ(Valid_IP("$A.0.0.$FF").octets, (std::array<int, 4>{10, 0, 0, 255}));
}

TEST(UpdaterCommandLine, UpdaterReadsTheFieldsBack) {
  Update_Options options;
  // One flag is switched off so that the round trip carries a NO among the set flags. The project
  // path below contains a blank, which must survive too.
  options.read_firmware = false;
  const Updater_Command_Line sent =
      Build_Updater_Command_Line("127.0.0.5", options, 2, 0, "/p/MASTER", "/p/PROJECTS/x y");
  const auto back = Parse_Updater_Arguments(sent.arguments());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->arguments(), sent.arguments());

  // Quotes left on fields 8 and 9 by a launcher that did not split the text are dropped.
  auto quoted = sent.arguments();
  // Fields 8 and 9 are indexes 7 and 8, the two that text() puts in quotes.
  quoted[7] = "\"" + quoted[7] + "\"";
  quoted[8] = "\"" + quoted[8] + "\"";
  ASSERT_TRUE(Parse_Updater_Arguments(quoted));
  EXPECT_EQ(Parse_Updater_Arguments(quoted)->bin_folder, join_path("/p/PROJECTS/x y", "bin"));

  struct Bad {
    int field;
    const char* value;
  };
  // Each case spoils one field of a good line. FR is a valid word, but in field 4 and not in field
  // 3; 0 is too low and 70000 too high for field 2.
  for (const Bad& b : {Bad{0, "127.0.0"}, Bad{1, "0"}, Bad{1, "70000"}, Bad{2, "FR"},
                       Bad{5, "YES"}, Bad{6, "two"}, Bad{8, ""}}) {
    auto args = sent.arguments();
    args[b.field] = b.value;
    const auto r = Parse_Updater_Arguments(args);
    ASSERT_FALSE(r) << "field " << b.field + 1 << " = '" << b.value << "'";
    // Messages count fields from 1 while the index counts from 0, so the bad value at index 6 must
    // be reported as field 7.
    EXPECT_NE(r.error().find("field " + std::to_string(b.field + 1)), std::string::npos) << r.error();
  }
  auto eight = sent.arguments();
  eight.pop_back();
  EXPECT_FALSE(Parse_Updater_Arguments(eight));
}

}  // namespace
}  // namespace mosaicor
