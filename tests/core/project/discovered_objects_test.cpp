// Objects read from a device reach the EDE import as its file would list them, but with
// their texts whole.
#include <gtest/gtest.h>

#include "core/editors/bacnet_tables.h"
#include "core/editors/ede_import.h"
#include "core/project/discovered_objects.h"
#include "core/project/ede_writer.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

// Each entry starts with the object's type and instance, then its name, description and unit. The
// blanks around "Room" and "Air" test that both paths treat them alike, and 4194302 is the highest
// instance a BACnet object can have, 4194303 being the wildcard.
std::vector<bacnet::Object_Info> device_objects() {
  return {{{8, 77}, "Plant", "", std::nullopt, false, true},  // the device: no table type
          {{0, 1}, "  Room  ", " Air ", 62u, false, true},
          {{3, 1}, "", "", std::nullopt, false, false},       // nothing read but the id
          {{19, 4194302}, "Mode", "Winter/summer", std::nullopt, true, true}};
}

// The same list goes two ways, through a written and reloaded file and straight through
// ede_variables_of. The file's result is the expected one, line numbers included, so a change to
// the writer or reader must be matched in the direct path.
TEST(DiscoveredObjects, AsTheirEdeFileListsThem) {
  test::TempDir dir;
  const std::string path = (dir.path() / "device.csv").string();
  ASSERT_TRUE(Save_EDE_File(path, 77, device_objects()));
  const Result<EdeFile> file = Load_EDE_File(path);
  ASSERT_TRUE(file) << file.error();
  const EdeFile direct = ede_variables_of(77, device_objects());
  EXPECT_TRUE(direct.mandatory_line_found);
  // Must stop the test on a difference, since the loop indexes both lists with one counter.
  ASSERT_EQ(direct.variables.size(), file->variables.size());
  for (std::size_t i = 0; i < direct.variables.size(); ++i) {
    const TBACnet_Var& d = direct.variables[i];
    const TBACnet_Var& f = file->variables[i];
    EXPECT_EQ(d.keyname, f.keyname) << i;
    EXPECT_EQ(d.device_obj_instance, f.device_obj_instance) << i;
    EXPECT_EQ(d.object_name, f.object_name) << i;
    EXPECT_EQ(d.object_type, f.object_type) << i;
    EXPECT_EQ(d.object_instance, f.object_instance) << i;
    EXPECT_EQ(d.description, f.description) << i;
    EXPECT_EQ(d.commandable, f.commandable) << i;
    EXPECT_EQ(d.write, f.write) << i;
    EXPECT_EQ(d.unit_code, f.unit_code) << i;
    EXPECT_EQ(d.line, f.line) << i;
  }
}

// A separator, a line break and a leading "=" are what a file could not carry unchanged; the
// direct path must.
TEST(DiscoveredObjects, NamesKeepTheirCharactersIntoTheTables) {
  const std::vector<bacnet::Object_Info> objects = {
      {{0, 1}, "a;b", "first\nsecond", std::nullopt, false, true},
      {{2, 2}, "=1+2", "x;y", std::nullopt, true, true}};
  const EdeFile vars = ede_variables_of(5, objects);
  ASSERT_EQ(vars.variables.size(), 2u);
  EXPECT_EQ(vars.variables[0].object_name, "a;b");
  EXPECT_EQ(vars.variables[0].description, "first\nsecond");
  EXPECT_EQ(vars.variables[1].keyname, "=1+2");

  // Both objects get a read row, but only the second is commandable, so it takes row 1 of the
  // write table.
  BACnetAccessTables t;
  import_ede_variables(vars.variables, "10.0.0.7", t);
  EXPECT_EQ(t.read.cell(1, read_col::Mnemonic), "a;b - first\nsecond");
  EXPECT_EQ(t.read.cell(2, read_col::Mnemonic), "=1+2 - x;y");
  EXPECT_EQ(t.write.cell(1, write_col::Mnemonic), "=1+2 - x;y");
}

}  // namespace
}  // namespace mosaicor
