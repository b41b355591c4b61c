#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "project/bacnet_access_document.h"
#include "support/test_support.h"

namespace mosaicor {
namespace {

struct CliRun {
  int status = -1;
  std::string out;
};

// Runs mosaicor-cli with arguments (already quoted); standard error joins the output.
CliRun run_cli(const std::string& args) {
  const std::string command = std::string("\"") + MOSAICOR_BIN_DIR "/mosaicor-cli\" " + args + " 2>&1";
  CliRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Appended piece by piece: "\"" + text makes GCC 12 warn falsely at -O2 (-Wrestrict).
std::string quoted(const std::filesystem::path& p) {
  std::string q = "\"";
  q += p.string();
  q += '"';
  return q;
}

struct ImportEdeCli : ::testing::Test {
  void SetUp() override { par_gen(0); }
  void par_gen(int type) {
    test::write_file(dir.path() / "ParGen.xml",
                     "<ParGen><BACnet_Master_Type>" + std::to_string(type) + "</BACnet_Master_Type></ParGen>");
  }
  CliRun import(const std::filesystem::path& file, const std::string& options) {
    return run_cli("import-ede " + quoted(file) + " " + quoted(dir.path()) + " " + options);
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
  CliRun r = import(example, "--address 192.168.0.15");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "read rows added: 3\nwrite rows added: 3\n");
  r = import(example, "--address 192.168.0.16 --no-write");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "read rows added: 3\nwrite rows added: 0\n");

  const BACnetAccessDocument doc = load();
  ASSERT_EQ(doc.read_rows().size(), 6u);
  ASSERT_EQ(doc.write_rows().size(), 3u);
  // BV 1 byte, AV 4 bytes, MSV 4 bytes, then the second file from byte 9.
  const char* positions[] = {"0", "1", "5", "9", "10", "14"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.read_rows()[i][read_attr::Position], positions[i]);
  EXPECT_EQ(doc.read_rows()[3][read_attr::Address], "192.168.0.16");
  EXPECT_EQ(doc.read_rows()[1][read_attr::Mnemonic], "Test_analog_value - ");
  EXPECT_EQ(doc.write_rows()[2][write_attr::ObjectType], "Multi-State Value");

  const CliRun validate = run_cli("validate " + quoted(dir.path()));
  EXPECT_NE(validate.out.find("bacnet: OK"), std::string::npos) << validate.out;
}

TEST_F(ImportEdeCli, RefusesWithoutSaving) {
  // The device address as the import window checks it.
  CliRun r = import(example, "--address 192.168.0");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Error!! IP Address is not correct\n");
  par_gen(1);
  r = import(example, "--address 255");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Error!! Slave ID must be between 0 and 254\n");
  EXPECT_FALSE(std::filesystem::exists(document()));

  // A BitString Value comes in with NByte 999, which the validation refuses.
  const auto bits = dir.path() / "bits.csv";
  test::write_file(bits, "1\n2\n3\n4\n5\n6\n#mandatory;mandatory\ntitles\nBS;1;Bits;39;4;d;;;;;;;;;;;\n");
  r = import(bits, "--address 7");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Error in Read, row 1!! NByte must be between 0 and 255\n");
  EXPECT_FALSE(std::filesystem::exists(document()));

  const auto not_ede = dir.path() / "not-ede.csv";
  test::write_file(not_ede, "a,b,c\n1,2,3\n");
  r = import(not_ede, "--address 7");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not an EDE file"), std::string::npos) << r.out;

  r = import(dir.path() / "missing.csv", "--address 7");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("missing.csv"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(document()));
}

TEST_F(ImportEdeCli, KeepsAHandEditedDocumentItCannotHoldOrRead) {
  std::string rows;
  for (int i = 0; i < 513; ++i) rows += "<row IP_Address_Slave_ID='10.0.0.1'/>";
  const std::string big = "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read></BACnet_Master_Access>";
  test::write_file(document(), big);
  CliRun r = import(example, "--address 10.0.0.2");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("1 rows beyond the 512"), std::string::npos) << r.out;
  EXPECT_EQ(test::read_file(document()), big);

  test::write_file(document(), "<BACnet_Master_Access>");
  r = import(example, "--address 10.0.0.2");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(test::read_file(document()), "<BACnet_Master_Access>");
}

TEST_F(ImportEdeCli, ImportedRowsCompileAndDump) {
  ASSERT_EQ(import(example, "--address 192.168.0.15").status, 0);
  const CliRun compile = run_cli("compile " + quoted(dir.path()));
  ASSERT_EQ(compile.status, 0) << compile.out;
  const auto bin = dir.path() / "bin";
  EXPECT_EQ(std::filesystem::file_size(bin / "bank2.bin"), 6u * 48u);
  const CliRun dump = run_cli("dump " + quoted(bin / "bank1.bin") + " " + quoted(bin / "bank2.bin"));
  ASSERT_EQ(dump.status, 0) << dump.out;
  EXPECT_NE(dump.out.find("\"bacnet_record_count\": 6"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("{\"index\": 5, \"service\": \"WriteProperty\", \"object_type\": 19, \"instance\": 3, "
                          "\"property\": 85, \"address\": \"192.168.0.15\""),
            std::string::npos)
      << dump.out;
}

}  // namespace
}  // namespace mosaicor
