// mosaicor-cli update without a device: the dry run and the refusals before any ping.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/paths.h"
#include "tests/core/update/update_project_fixture.h"
#include "tests/support/program_run.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::contains;

// Puts the subcommand name in front of the caller's arguments and runs the command line to its
// end, so a test lists just the project folder and the switches.
test::Program_Run update(const test::Args& args) {
  test::Args all{"update"};
  all.insert(all.end(), args.begin(), args.end());
  return test::run_cli(all);
}

TEST(CliUpdate, DryRunCompilesAndPrintsTheNineFields) {
  // Two records and map type 0: the count shows again in the size of bank2.bin, the map type in
  // the FixMap image name among the printed fields.
  test::TempDir project;
  test::write_update_project(project.path(), 2, /*map_type=*/0);
  const auto r = update({project.path(), "--address", " 127.0.0.7 ", "--dry-run", "--no-firmware",
                         "--no-read-configuration"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string folder = fs::absolute(project.path()).lexically_normal().string();
  // The whole output is compared, so field order and the final line break count too. The two --no
  // switches appear as NO in the third and sixth fields, while FR and PW stay for the steps left
  // on.
  const std::string expected =
      "127.0.0.7\n2007\nNO\nFR\nPW\nNO\n0\n" +
      join_path(join_path(path_text(fs::path(MOSAICOR_BIN_DIR).make_preferred()), "MASTER"),
                "Sim48153_IP_FixMap.sim") + "\n" +
      join_path(folder, "bin") + "\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(fs::file_size(project.path() / "bin" / "bank1.bin"), 26624u);
  // 48 bytes for each record: the two records of this project give 96 bytes.
  EXPECT_EQ(fs::file_size(project.path() / "bin" / "bank2.bin"), 2u * 48);
}

TEST(CliUpdate, RefusalsBeforeThePing) {
  struct Case {
    const char* what;
    std::string par_gen;  // empty: no ParGen.xml
    std::string address;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {"bank type 3", "<Par_Gen><BACnet_Master_Type>3</BACnet_Master_Type></Par_Gen>", "127.0.0.1",
       3, "Error with banks created!"},
      {"bad address", "", "127.0.0.300", 1, "Error!!! Check the Ip Address"},
      {"three parts", "", "127.0.1", 1, "Error!!! Check the Ip Address"},
      {"broken ParGen.xml", "<Par_Gen><SNMP_MapType>1</Par_Gen>", "127.0.0.1", 1, "ParGen"},
  };
  for (const Case& c : cases) {
    test::TempDir project;
    if (!c.par_gen.empty()) test::write_file(project.path() / "ParGen.xml", c.par_gen);
    const auto r = update({project.path(), "--address", c.address});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what << "\n" << r.out << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << c.what << ": " << r.err;
    // The updater's name in the output of a refused run would mean that the command had got past
    // its checks.
    EXPECT_FALSE(contains(r.out, "TCP_48153_Update")) << c.what;
  }
  // The bank type is refused after the banks were written, as the main window does.
  test::TempDir project;
  // Each case's folder goes out of scope with its turn of the loop, so the refusal is repeated in
  // a folder that is still there when its bin is looked at.
  test::write_file(project.path() / "ParGen.xml",
                   "<Par_Gen><BACnet_Master_Type>3</BACnet_Master_Type></Par_Gen>");
  EXPECT_EQ(update({project.path(), "--address", "127.0.0.1"}).exit_code, 3);
  EXPECT_TRUE(fs::exists(project.path() / "bin" / "bank1.bin"));

  // A project folder that does not exist gives the general failure 1, not the bank code 3.
  EXPECT_EQ(update({project.path() / "missing", "--address", "127.0.0.1"}).exit_code, 1);
}

}  // namespace
}  // namespace mosaicor
