#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/bacnet_access_document.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using test::Arg;
using test::Args;
using test::Program_Run;
using test::run_cli;

struct ImportEdeCli : ::testing::Test {
  void SetUp() override { par_gen(0); }
  void par_gen(int type) {
    test::write_file(dir.path() / "ParGen.xml",
                     "<ParGen><BACnet_Master_Type>" + std::to_string(type) + "</BACnet_Master_Type></ParGen>");
  }
  // mosaicor-cli import-ede; its messages on standard error are looked at with its output.
  Program_Run import(const std::filesystem::path& file, Args options) {
    Args args{"import-ede", file, dir.path()};
    args.insert(args.end(), options.begin(), options.end());
    return run_cli(args);
  }
  std::filesystem::path document() const { return dir.path() / "BACnet_Master_Access.xml"; }
  BACnetAccessDocument load() const {
    auto doc = BACnetAccessDocument::load_file(document().string());
    EXPECT_TRUE(doc);
    return *doc;
  }
  test::TempDir dir;
  const std::filesystem::path example = test::data_path("ede/thing-it-bacnet-server_example.csv");
};

TEST_F(ImportEdeCli, AppendsAfterTheRowsAlreadyThereAndPassesValidation) {
  Program_Run r = import(example, {"--address", "192.168.0.15"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  // Read and write rows count their positions apart, so the new ones meet: said, as the window does.
  EXPECT_EQ(r.out_and_err(),
            "read rows added: 3\nwrite rows added: 3\n6 of the new rows meet a row of their own side in the shared "
            "array (a read row fills the bytes a write row sends). The Byte Map lists them.\n"
            "3 new write row(s) sit on bytes read rows fill: each sends its device the value a read row reads. "
            "Move them to free bytes (import-ede --free-bytes places them there as it imports).\n");
  r = import(example, {"--address", "192.168.0.16", "--no-write"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out_and_err(), "read rows added: 3\nwrite rows added: 0\n");

  const BACnetAccessDocument doc = load();
  ASSERT_EQ(doc.read_rows().size(), 6u);
  ASSERT_EQ(doc.write_rows().size(), 3u);
  // BV 1 byte, AV 4 bytes, MSV 4 bytes, then the second file from byte 9.
  const char* positions[] = {"0", "1", "5", "9", "10", "14"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.read_rows()[i][read_attr::Position], positions[i]);
  EXPECT_EQ(doc.read_rows()[3][read_attr::Address], "192.168.0.16");
  EXPECT_EQ(doc.read_rows()[1][read_attr::Mnemonic], "Test_analog_value - ");
  EXPECT_EQ(doc.write_rows()[2][write_attr::ObjectType], "Multi-State Value");

  const Program_Run validate = run_cli({"validate", dir.path()});
  EXPECT_NE(validate.out_and_err().find("bacnet: OK"), std::string::npos) << validate.out_and_err();
}

// --free-bytes: the new write rows that would sit on the read rows' bytes move to the first
// free bytes after them, each move named, and nothing of one side meets any more.
TEST_F(ImportEdeCli, FreeBytesPlacesTheNewWriteRowsOffTheReadRows) {
  const Program_Run r = import(example, {"--address", "192.168.0.15", "--free-bytes"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out_and_err(),
            "read rows added: 3\nwrite rows added: 3\n"
            "Write row 1 moved from byte 0 to byte 9 (1 byte(s))\n"
            "Write row 2 moved from byte 1 to byte 10 (4 byte(s))\n"
            "Write row 3 moved from byte 5 to byte 14 (4 byte(s))\n");
  const Program_Run validate = run_cli({"validate", "--strict", dir.path()});
  EXPECT_EQ(validate.exit_code, 0) << validate.out_and_err();
}

TEST_F(ImportEdeCli, RefusesWithoutSaving) {
  // The device address as the import window checks it.
  Program_Run r = import(example, {"--address", "192.168.0"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out_and_err(), "Error!! IP Address is not correct\n");
  par_gen(1);
  r = import(example, {"--address", "255"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out_and_err(), "Error!! Slave ID must be between 0 and 254\n");
  EXPECT_FALSE(std::filesystem::exists(document()));

  // A BitString Value comes in with NByte 999, which the validation refuses.
  const auto bits = dir.path() / "bits.csv";
  test::write_file(bits, "1\n2\n3\n4\n5\n6\n#mandatory;mandatory\ntitles\nBS;1;Bits;39;4;d;;;;;;;;;;;\n");
  r = import(bits, {"--address", "7"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out_and_err(), "Error in Read, row 1!! NByte must be between 0 and 255\n");
  EXPECT_FALSE(std::filesystem::exists(document()));

  const auto not_ede = dir.path() / "not-ede.csv";
  test::write_file(not_ede, "a,b,c\n1,2,3\n");
  r = import(not_ede, {"--address", "7"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("not an EDE file"), std::string::npos) << r.out_and_err();

  r = import(dir.path() / "missing.csv", {"--address", "7"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out_and_err().find("missing.csv"), std::string::npos) << r.out_and_err();
  EXPECT_FALSE(std::filesystem::exists(document()));
}

TEST_F(ImportEdeCli, KeepsAHandEditedDocumentItCannotHoldOrRead) {
  std::string rows;
  for (int i = 0; i < 513; ++i) rows += "<row IP_Address_Slave_ID='10.0.0.1'/>";
  const std::string big = "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read></BACnet_Master_Access>";
  test::write_file(document(), big);
  Program_Run r = import(example, {"--address", "10.0.0.2"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("1 rows beyond the 512"), std::string::npos) << r.out_and_err();
  EXPECT_EQ(test::read_file(document()), big);

  test::write_file(document(), "<BACnet_Master_Access>");
  r = import(example, {"--address", "10.0.0.2"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(test::read_file(document()), "<BACnet_Master_Access>");
}

TEST_F(ImportEdeCli, ImportedRowsCompileAndDump) {
  ASSERT_EQ(import(example, {"--address", "192.168.0.15"}).exit_code, 0);
  const Program_Run compile = run_cli({"compile", dir.path()});
  ASSERT_EQ(compile.exit_code, 0) << compile.out_and_err();
  const auto bin = dir.path() / "bin";
  EXPECT_EQ(std::filesystem::file_size(bin / "bank2.bin"), 6u * 48u);
  const Program_Run dump = run_cli({"dump", bin / "bank1.bin", bin / "bank2.bin"});
  ASSERT_EQ(dump.exit_code, 0) << dump.out_and_err();
  EXPECT_NE(dump.out_and_err().find("\"bacnet_record_count\": 6"), std::string::npos) << dump.out_and_err();
  EXPECT_NE(dump.out_and_err().find("{\"index\": 5, \"service\": \"WriteProperty\", \"object_type\": 19, \"instance\": 3, "
                          "\"property\": 85, \"address\": \"192.168.0.15\""),
            std::string::npos)
      << dump.out_and_err();
}

}  // namespace
}  // namespace mosaicor
