// The SNMP side of mosaicor-cli: the mib command, and the SNMP parts of validate and dump.
#include <gtest/gtest.h>

#include "core/mib/snmp_mib.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

using test::Program_Run;
using test::run_cli;

// One read row and one write row, shared by several tests. The write row has no Time or
// IP_Address, and the dump test relies on how those gaps come out.
const char* kProjectDocument =
    "<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable='Y' Community_Name='public' Type='Int' On_Change='Y' On_Command='N' On_Timer='Y' Time='5000' "
    "Position='10' Bit='3' NumBits='16' Description='temp1' IP_Address='192.168.1.125' Conversion='Float * 10' "
    "Mnemonic=''/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write>"
    "<row Enable='Y' Community_Name='Private' Type='String' Position='20' Bit='0' NumBits='4' Description='out1' "
    "Conversion='Float' Mnemonic=''/>"
    "</SNMP_Trap_Write></SNMP_Trap>";

// Starts with an empty folder: each test writes the SNMP document it needs, and there is no
// ParGen.xml.
class SnmpCli : public ::testing::Test {
 protected:
  fs::path doc() const { return dir.path() / "SNMP_Trap.xml"; }
  test::TempDir dir;
};

TEST_F(SnmpCli, MibWritesTheModuleOfTheProject) {
  test::write_file(doc(), kProjectDocument);
  const fs::path out = dir.path() / "gateway.mib";
  ASSERT_EQ(run_cli({"mib", dir.path(), out}).exit_code, 0);
  // The expected text comes from the library's own functions, so this checks that the command
  // passes the module through unchanged, not what the module says.
  auto objects = Load_MIB_Objects(doc().string());
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->read.size(), 1u);
  EXPECT_EQ(test::read_file(out), mib_module_text(*objects));

  // "-": the same module on standard output (the test reads it line by line, without CR).
  const Program_Run r = run_cli({"mib", dir.path(), "-"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string lines = mib_module_text(*objects);
  std::erase(lines, '\r');
  EXPECT_EQ(r.out, lines);
  // "-" must be taken as standard output and not create a file of that name in the working
  // directory.
  EXPECT_FALSE(fs::exists("-"));
}

TEST_F(SnmpCli, MibFailsWithoutWritingWhenTheDocumentCannotBeRead) {
  const fs::path out = dir.path() / "gateway.mib";
  // The first text is cut off and not well-formed; the second parses but has no SNMP_Trap_Write
  // table. Both must fail before the output file is created.
  for (const char* bad : {"<SNMP_Trap><SNMP_Trap_Read>", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>"}) {
    test::write_file(doc(), bad);
    EXPECT_EQ(run_cli({"mib", dir.path(), out}).exit_code, 1) << bad;
    EXPECT_FALSE(fs::exists(out)) << bad;
  }
  // A project folder that does not exist fails in the same way as a bad document.
  EXPECT_EQ(run_cli({"mib", dir.path() / "missing", out}).exit_code, 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(SnmpCli, MibRefusesADescriptionThatWouldBreakTheModule) {
  // The line break is written as &#10; because an XML parser turns a literal one in an attribute
  // into a space. The error message shows it as "?", which keeps the message on one line.
  test::write_file(doc(), "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Type='Int' Description='a&#10;b &quot;c'/>"
                          "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  const fs::path out = dir.path() / "gateway.mib";
  const Program_Run r = run_cli({"mib", dir.path(), out});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "mosaicor-cli mib: SNMP read row 1: the Description \"a?b \"c\" cannot name an object of the MIB "
                   "module (ASCII letters, digits and hyphens, a lower-case letter first): nothing written\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(SnmpCli, ValidateReportsTheSnmpRule) {
  test::write_file(doc(), kProjectDocument);
  Program_Run r = run_cli({"validate", dir.path()});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("snmp: OK\n"), std::string::npos) << r.out;

  // Without a ParGen.xml the map type is 1, so the write row's Conversion is checked.
  std::string text = kProjectDocument;
  // 18 is the length of "Conversion='Float'". The closing quote keeps the search off the read row,
  // whose value is 'Float * 10', so only the write row loses its Conversion.
  text.replace(text.find("Conversion='Float'"), 18, "Conversion=''");
  test::write_file(doc(), text);
  r = run_cli({"validate", dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("snmp: Error row 1!! [SNMP Write] Conversion must be selected\n"), std::string::npos)
      << r.out;

  // A document that cannot be parsed exits with 2, apart from the 1 given for a broken rule.
  test::write_file(doc(), "<SNMP_Trap>");
  EXPECT_EQ(run_cli({"validate", dir.path()}).exit_code, 2);
}

TEST_F(SnmpCli, DumpDecodesBothSnmpTables) {
  test::write_file(doc(), kProjectDocument);
  fs::create_directories(dir.path() / "bin");
  ASSERT_EQ(run_cli({"compile", dir.path()}).exit_code, 0);
  const Program_Run r = run_cli({"dump", dir.path() / "bin" / "bank1.bin"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // The read row's values come back from the binary: NumBits 16 is size 16, and 'Float * 10' is
  // stored as conversion 2.
  EXPECT_NE(r.out.find("\"snmp_read_table\": [{\"index\": 0, \"position\": 10, \"bit\": 3, \"size\": 16, "
                       "\"conversion\": 2, \"flags\": 13, \"type\": \"Int\", \"time\": 5000, \"community\": "
                       "\"public\", \"description\": \"temp1\", \"trap_address\": \"192.168.1.125\"}]"),
            std::string::npos)
      << r.out;
  // NumBits 4 of this String row comes out as size 32, eight times as much, while the Int row
  // above keeps its 16. The attributes the row lacks read back as time 0 and address 0.0.0.0.
  EXPECT_NE(r.out.find("\"snmp_write_table\": [{\"index\": 0, \"position\": 20, \"bit\": 0, \"size\": 32, "
                       "\"conversion\": 1, \"flags\": 0, \"type\": \"String\", \"time\": 0, \"community\": "
                       "\"Private\", \"description\": \"out1\", \"trap_address\": \"0.0.0.0\"}]"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace mosaicor
