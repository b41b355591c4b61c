// mosaicor-cli map: the listing, the JSON form and the exit codes.
#include <gtest/gtest.h>

#include "tests/core/compiler/json_check.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using test::Arg;
using test::Args;
using test::Program_Run;

// Two bytes from position 0: this row fills bytes 0 and 1.
const char* kBACnetDocument =
    "<BACnet_Master_Access><BACnet_Read>"
    "<row Enable='Y' IP_Address_Slave_ID='192.168.0.20' NumByte='2' Position='0' StartBit='0' Mnemonic='AI 1'/>"
    "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>";

// The read row takes 16 bits from position 1, so bytes 1 and 2. In the String row NumBits='1'
// comes out as one whole byte, not one bit, and the parameter says which byte it fills.
std::string snmp_document(int position) {
  return "<SNMP_Trap><SNMP_Trap_Read>"
         "<row Enable='Y' Community_Name='Public' Type='Int' Position='1' Bit='0' NumBits='16' Description='temp'/>"
         "</SNMP_Trap_Read><SNMP_Trap_Write>"
         "<row Enable='Y' Community_Name='Private' Type='String' Position='" + std::to_string(position) +
         "' Bit='0' NumBits='1' Description='set'/>"
         "</SNMP_Trap_Write></SNMP_Trap>";
}

class MapCli : public ::testing::Test {
 protected:
  // Writes the two documents without a ParGen.xml; map does its work without one.
  void write_project(int snmp_write_position) {
    test::write_file(dir.path() / "BACnet_Master_Access.xml", kBACnetDocument);
    test::write_file(dir.path() / "SNMP_Trap.xml", snmp_document(snmp_write_position));
  }
  Program_Run map(Args options = {}) {
    // The command and the folder are put in front, so options given by a test end up last.
    options.insert(options.begin(), {"map", dir.path()});
    return test::run_cli(options);
  }
  test::TempDir dir;
};

TEST_F(MapCli, ListsRangesThenFindingsAndExitsZeroWithWarningsOnly) {
  write_project(40);
  const Program_Run r = map();
  EXPECT_EQ(r.exit_code, 0);
  // A range ends where the set of rows using it changes, so bytes 0, 1 and 2 are listed apart. Of
  // the two bytes temp reads, AI 1 fills byte 1, which leaves byte 2 as the orphan. AI 1 is not an
  // unused write although nothing reads its byte 0, because its byte 1 is read.
  EXPECT_EQ(r.out_and_err(),
            "Occupied ranges: 4\n"
            "  byte 0: filled by Read row 1 \"AI 1\"\n"
            "  byte 1: filled by Read row 1 \"AI 1\"; read by SNMP Read row 1 \"temp\"\n"
            "  byte 2: read by SNMP Read row 1 \"temp\"\n"
            "  byte 40: filled by SNMP Write row 1 \"set\"\n"
            "Conflicts: 0\n"
            "Orphan reads: 1\n"
            "  Orphan read: SNMP Read row 1 \"temp\" reads byte 2, which no row fills\n"
            "Unused writes: 1\n"
            "  Unused write: SNMP Write row 1 \"set\" fills byte 40, which no row reads\n");
}

TEST_F(MapCli, AConflictExitsFiveInBothForms) {
  write_project(1);  // the SNMP write row fills byte 1, which the BACnet read row fills too
  Program_Run r = map();
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_NE(r.out.find("Conflicts: 1\n  Conflict at byte 1: Read row 1 \"AI 1\" and SNMP Write row 1 \"set\" both fill it\n"),
            std::string::npos)
      << r.out;

  r = map({"--json"});
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_TRUE(test::Json_Check::well_formed(r.out)) << r.out;
  // Bits count from the start of the array and end_bit is exclusive: byte 1 is bits 8 to 15, given
  // as 8 and 16. The conflict holds the shared bits alone, while the writers show their full
  // spans, 0 to 16 for AI 1.
  EXPECT_NE(r.out.find("\"conflicts\": [\n    {\"begin_bit\": 8, \"end_bit\": 16, \"where\": \"byte 1\", \"writers\": "
                       "[{\"table\": \"Read\", \"row\": 1, \"name\": \"AI 1\", \"begin_bit\": 0, \"end_bit\": 16, "
                       "\"where\": \"bytes 0-1\"}, {\"table\": \"SNMP Write\", \"row\": 1, \"name\": \"set\", "
                       "\"begin_bit\": 8, \"end_bit\": 16, \"where\": \"byte 1\"}], \"text\": \"Conflict at byte 1: "
                       "Read row 1 \\\"AI 1\\\" and SNMP Write row 1 \\\"set\\\" both fill it\"}\n  ],"),
            std::string::npos)
      << r.out;
}

TEST_F(MapCli, AnEmptyProjectIsWellFormedJsonWithEmptyLists) {
  // The folder exists but holds no documents, which counts as having no rows and not as a failure.
  const Program_Run r = map({"--json"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(test::Json_Check::well_formed(r.out)) << r.out;
  EXPECT_EQ(r.out,
            "{\n  \"ranges\": [],\n  \"conflicts\": [],\n  \"orphan_reads\": [],\n  \"unused_writes\": [],\n"
            "  \"past_end\": []\n}\n");
}

TEST_F(MapCli, ADocumentThatCannotBeReadExitsOneWithTheMessageOnStandardError) {
  test::write_file(dir.path() / "BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>");
  Program_Run r = map();
  EXPECT_EQ(r.exit_code, 1);
  // The message must start with the file name, so the user sees which document is broken.
  EXPECT_EQ(r.err.rfind("BACnet_Master_Access.xml: ", 0), 0u) << r.err;

  // Unlike the empty folder above, a folder that does not exist is an error.
  r = test::run_cli({"map", dir.path() / "missing"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Not a project folder"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mosaicor
