// Objects read from a device, written as an EDE file and read back by the EDE reader.
#include <gtest/gtest.h>

#include <regex>

#include "core/project/ede_reader.h"
#include "core/project/ede_writer.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

TEST(EdeWriter, ReaderGetsTheSameObjectsBack) {
  std::vector<bacnet::Object_Info> objects(4);
  objects[0] = {{8, 77}, "Plant; room", "", std::nullopt, false, true};  // the device: no table type
  objects[1] = {{2, 3}, "Set point", "Flow \xC3\xA9t\xC3\xA9; line\nsecond", 62u, true, true};
  objects[2] = {{3, 1}, "", "", std::nullopt, false, false};             // nothing read but the id
  objects[3] = {{19, 4194302}, "Mode", "Winter/summer", std::nullopt, true, true};
  test::TempDir dir;
  const std::string path = (dir.path() / "device.csv").string();
  ASSERT_TRUE(Save_EDE_File(path, 77, objects));

  // The one clock of the program's files: ISO 8601 with its offset from UTC.
  EXPECT_TRUE(std::regex_search(test::read_file(path),
                                std::regex(R"(\nTIMESTAMP_OF_LAST_CHANGE;\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d\n)")))
      << test::read_file(path);

  const Result<EdeFile> back = Load_EDE_File(path);
  ASSERT_TRUE(back) << back.error();
  EXPECT_TRUE(back->mandatory_line_found);
  EXPECT_EQ(back->separator, ";");
  ASSERT_EQ(back->variables.size(), 3u);
  const TBACnet_Var& av = back->variables[0];
  EXPECT_EQ(av.keyname, "Set point");
  EXPECT_EQ(av.device_obj_instance, 77);
  EXPECT_EQ(av.object_type, 2);
  EXPECT_EQ(av.object_instance, 3);
  // A separator or line break inside a text is a space: the object stays one line.
  EXPECT_EQ(av.description, "Flow \xC3\xA9t\xC3\xA9  line second");
  EXPECT_TRUE(av.commandable);
  EXPECT_EQ(av.unit_code, "62");
  const TBACnet_Var& bi = back->variables[1];
  EXPECT_EQ(bi.keyname, "3_1");
  EXPECT_EQ(bi.object_name, "");
  EXPECT_FALSE(bi.commandable);  // "N" written out: the reader's default would say otherwise
  EXPECT_EQ(back->variables[2].object_instance, 4194302);
  EXPECT_EQ(back->variables[2].object_name, "Mode");
}

// Names a device gives that a spreadsheet would run as formulas get a single quote before them.
TEST(EdeWriter, FormulaNamesAreMadeSafeForSpreadsheets) {
  const std::vector<bacnet::Object_Info> objects = {
      {{2, 1}, "=HYPERLINK(\"http://x\")", "+cmd|' /C calc'!A0", std::nullopt, false, true},
      {{2, 2}, "-2+3", "@SUM(A1)", std::nullopt, false, true},
      {{2, 3}, "\tTab", "a=b", std::nullopt, false, true}};
  const std::string text = ede_text(9, objects, "now");
  EXPECT_NE(text.find("\n'=HYPERLINK(\"http://x\");9;'=HYPERLINK(\"http://x\");2;1;'+cmd|' /C calc'!A0;"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n'-2+3;9;'-2+3;2;2;'@SUM(A1);"), std::string::npos) << text;
  EXPECT_NE(text.find("\n'\tTab;9;'\tTab;2;3;a=b;"), std::string::npos) << text;
}

}  // namespace
}  // namespace mosaicor
