/*
 * Runs Compile_Banks on a project folder, writes the result with Write_Banks and examines
 * bank1.bin and bank2.bin in the folder's bin directory. One Compile_State is used for the whole
 * of a test, so compiling several projects in turn also shows whether bytes of an earlier one
 * remain. Further tests cover a missing or malformed ParGen.xml, an unknown bank type, file
 * permissions and failing writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/common/atomic_file.h"
#include "core/compiler/bank_files.h"
#include "core/compiler/compile_driver.h"
#include "core/common/little_endian.h"
#include "tests/core/compiler/par_gen_fixture.h"
#include "core/editors/communication_form.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

class CompileDriver : public ::testing::Test {
 protected:
  std::string folder() const { return dir_.str(); }
  fs::path bank(const char* name) const { return dir_.path() / "bin" / name; }

  // Writes the banks only after a successful compilation and hands back the bank type or the
  // error. A failed write is recorded as a test failure, but the type is still returned.
  Result<std::int32_t> compile_and_write() {
    auto type = Compile_Banks(*state_, folder());
    if (type) {
      EXPECT_TRUE(Write_Banks(*state_, folder()));
    }
    return type;
  }

  test::TempDir dir_;
  std::unique_ptr<Compile_State> state_ = std::make_unique<Compile_State>();
};

TEST_F(CompileDriver, ParGenOnlyProject) {
  Communication_Form form;
  form.CB_SNMP_Version = 1;
  ASSERT_TRUE(save_communication_form(form, (dir_.path() / "ParGen.xml").string()));
  const auto type = compile_and_write();
  ASSERT_TRUE(type) << type.error();
  EXPECT_EQ(*type, 0);

  const std::string bank1 = test::read_file(bank("bank1.bin"));
  ASSERT_EQ(bank1.size(), 26624u);
  // The settings block fills the first 0x800 bytes. The remaining 0x6000 belong to the two SNMP
  // tables and must be zero, as this project has no SNMP records.
  EXPECT_EQ(bank1.substr(0x800), std::string(0x6800 - 0x800, '\0'));  // both SNMP tables
  const auto* b = reinterpret_cast<const std::uint8_t*>(bank1.data());
  EXPECT_EQ(get_le32(b + 252), 0x5C000u);
  EXPECT_EQ(get_le32(b + 260), 0u);  // BACnet records
  EXPECT_EQ(get_le32(b + 416), 0u);  // SNMP read and write counts
  EXPECT_EQ(get_le32(b + 420), 0u);
  // The two table addresses lie 0x3000 apart, the size of one table, and two such tables make up
  // the 0x6000 bytes checked above.
  EXPECT_EQ(get_le32(b + 424), 0x68800u);
  EXPECT_EQ(get_le32(b + 428), 0x6B800u);
  EXPECT_EQ(get_le32(b + 432), 0x002u);
  EXPECT_TRUE(fs::exists(bank("bank2.bin")));
  // A project without BACnet records still gets its second file, with length 0.
  EXPECT_EQ(fs::file_size(bank("bank2.bin")), 0u);
}

TEST_F(CompileDriver, EmptyFolderCompilesWithDefaults) {
  const auto type = compile_and_write();
  ASSERT_TRUE(type);
  EXPECT_EQ(*type, 0);
  EXPECT_EQ(fs::file_size(bank("bank1.bin")), 26624u);
}

TEST_F(CompileDriver, CompilingTwiceGivesIdenticalFiles) {
  Communication_Form form;
  form.CB_BACnet_Type = 1;
  form.CB_SNMP_Map_Type = 1;
  form.CB_SNMP_Secure_Lev = 2;
  form.E_SNMP_User = "u";
  form.E_SNMP_Priv_Pass = "secret";
  ASSERT_TRUE(save_communication_form(form, (dir_.path() / "ParGen.xml").string()));
  ASSERT_TRUE(compile_and_write());
  const std::string first1 = test::read_file(bank("bank1.bin"));
  const std::string first2 = test::read_file(bank("bank2.bin"));
  // Stale bytes from another project in the same state must not leak into the banks.
  test::TempDir other;
  // The other project has texts of its own and uses version 3, so any field not reset by the next
  // compilation would differ from the first files.
  test::write_file(other.path() / "ParGen.xml",
                   test::par_gen_text({{"SNMP_Contact", "somebody else"}, {"SNMP_VERSION3", "1"}}));
  ASSERT_TRUE(Compile_Banks(*state_, other.str()));
  ASSERT_TRUE(compile_and_write());
  EXPECT_EQ(test::read_file(bank("bank1.bin")), first1);
  EXPECT_EQ(test::read_file(bank("bank2.bin")), first2);
}

TEST_F(CompileDriver, UnknownBankTypeStillCompiles) {
  test::write_file(dir_.path() / "ParGen.xml", test::par_gen_text({{"BACnet_Master_Type", "3"}}));
  const auto type = compile_and_write();
  ASSERT_TRUE(type);
  // Type 3 is handed back unchanged; it is neither refused nor replaced by a default.
  EXPECT_EQ(*type, 3);
  EXPECT_EQ(fs::file_size(bank("bank1.bin")), 26624u);
  EXPECT_TRUE(fs::exists(bank("bank2.bin")));
}

TEST_F(CompileDriver, MalformedParGenStopsTheCompilation) {
  // The root element is never closed. Unlike a missing ParGen.xml, which compiles with defaults,
  // this must give an error that names the file.
  test::write_file(dir_.path() / "ParGen.xml", "<Par_Gen>");
  const auto type = Compile_Banks(*state_, folder());
  ASSERT_FALSE(type);
  EXPECT_NE(type.error().find("ParGen.xml"), std::string::npos) << type.error();
}

TEST_F(CompileDriver, BanksAreWrittenForTheOwnerOnly) {
  if (test::kOnWindows) GTEST_SKIP() << test::kNoModeBits;
  ASSERT_TRUE(compile_and_write());
  for (const char* name : {"bank1.bin", "bank2.bin"}) {
    const auto perms = fs::status(bank(name)).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << name;
  }
}

TEST_F(CompileDriver, WriteFailuresAreReported) {
  ASSERT_TRUE(Compile_Banks(*state_, folder()));
  // A file where the bin folder belongs: the folder cannot be created.
  test::write_file(dir_.path() / "bin", "x");
  Status s = Write_Banks(*state_, folder());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("bin"), std::string::npos) << s.error();
  // The blocking file has to go before the next Write_Banks, which is expected to create the
  // folder and succeed.
  fs::remove(dir_.path() / "bin");

  // A failed write of bank2 is reported too, and the old bank2 survives.
  ASSERT_TRUE(Write_Banks(*state_, folder()));
  // Without records bank2.bin would be empty, so a known text is put there to tell an untouched
  // file from a rewritten one.
  test::write_file(bank("bank2.bin"), "old");
  // Returning true makes that step fail. The path test lets bank1 through, so the error comes from
  // the second file.
  set_write_fault_injector([](WriteStep step, const std::string& path) {
    return step == WriteStep::Write && path.find("bank2") != std::string::npos;
  });
  s = Write_Banks(*state_, folder());
  // The injector is not part of the fixture. It is removed before the assertions because a failing
  // ASSERT leaves the test at once and would leave the injector in place for later tests.
  set_write_fault_injector(nullptr);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("bank2.bin"), std::string::npos) << s.error();
  EXPECT_EQ(test::read_file(bank("bank2.bin")), "old");
}

}  // namespace
}  // namespace mosaicor
