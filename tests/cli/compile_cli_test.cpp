/*
 * Runs the compile, validate and dump commands on throwaway project folders and checks the exit
 * code, both output streams and the files left on disk. A test gets its project either by writing
 * a small ParGen.xml through the fixture or by copying the Plant project and editing its text. The
 * dump test takes its banks from a real compile, so it fails early when compile does. Many
 * messages are compared word for word, so rewording them in the program means changing them here
 * too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::Program_Run;
using test::run_cli;

// The keys go in as raw XML without escaping, so callers pass complete elements.
std::string par_gen(const std::string& keys) { return "<Par_Gen>" + keys + "</Par_Gen>"; }

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and no
// bin left by another.
class CliCompile : public ::testing::Test {
 protected:
  void write_par_gen(const std::string& keys) { test::write_file(dir_.path() / "ParGen.xml", par_gen(keys)); }
  // Only forms the path under bin, where compile puts its output; nothing is created, so it also
  // serves checks that a file exists.
  fs::path bank(const char* name) const { return dir_.path() / "bin" / name; }
  test::TempDir dir_;
};

TEST_F(CliCompile, CompilesAndPrintsTheBankType) {
  write_par_gen("<BACnet_Master_Type>1</BACnet_Master_Type>");
  const Program_Run r = run_cli({"compile", dir_.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "bank type 1\n");
  // The throwing overload of file_size is used, so a missing bank fails the test too. For
  // bank2.bin the check therefore means present but empty, not absent.
  EXPECT_EQ(fs::file_size(bank("bank1.bin")), 26624u);
  EXPECT_EQ(fs::file_size(bank("bank2.bin")), 0u);

  // A second compile over the existing bin must give the same bytes, so nothing that varies from
  // run to run, such as a time, may enter the bank.
  const std::string first = test::read_file(bank("bank1.bin"));
  ASSERT_EQ(run_cli({"compile", dir_.path()}).exit_code, 0);
  EXPECT_EQ(test::read_file(bank("bank1.bin")), first);
}

// Paths reach the system in its own form (UTF-16 on Windows): a project folder named with
// letters outside ASCII and outside any ANSI code page compiles like any other.
TEST_F(CliCompile, ProjectFolderNamedBeyondAscii) {
  const fs::path plain = dir_.path() / "Plant";
  const fs::path named = dir_.path() / u8"Prøjekt Ünïcødé ř Ω €";
  // The ASCII folder is compiled first as the reference. Both folders hold the same documents, so
  // any difference between the banks could only come from the path.
  for (const fs::path& to : {plain, named}) {
    fs::copy(test::data_path("projects/Plant"), to);
    const Program_Run r = run_cli({"compile", to});
    ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  }
  for (const char* name : {"bank1.bin", "bank2.bin"})
    EXPECT_EQ(test::read_file(named / "bin" / name), test::read_file(plain / "bin" / name)) << name;
}

TEST_F(CliCompile, UnknownBankTypeWritesBothFilesAndExits3) {
  write_par_gen("<BACnet_Master_Type>3</BACnet_Master_Type>");
  const Program_Run r = run_cli({"compile", dir_.path()});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "bank type 3\n");
  EXPECT_EQ(r.err, "Error with banks created!\n");
  // The failing exit code does not mean an empty bin: both files must be there even though the
  // type was refused.
  EXPECT_TRUE(fs::exists(bank("bank1.bin")));
  EXPECT_TRUE(fs::exists(bank("bank2.bin")));
}

TEST_F(CliCompile, UnreadableDocumentWritesNothing) {
  // Both elements are left open, so the parser fails before there is any setting to compile.
  test::write_file(dir_.path() / "ParGen.xml", "<Par_Gen><BACnet_Master_Type>");
  const Program_Run r = run_cli({"compile", dir_.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("ParGen.xml"), std::string::npos) << r.err;
  // Even the bin folder must be absent, so compile may create it only after the document has been
  // read.
  EXPECT_FALSE(fs::exists(dir_.path() / "bin"));

  // A mistyped project path must fail without the folder being created as a side effect.
  const Program_Run missing = run_cli({"compile", dir_.path() / "nowhere"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_FALSE(fs::exists(dir_.path() / "nowhere"));
}

TEST_F(CliCompile, ValidatePrintsThreeLines) {
  write_par_gen("<BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>47808</BACnet_Master_Port>");
  Program_Run r = run_cli({"validate", dir_.path()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "communication: OK\nbacnet: OK\nsnmp: OK\n");

  // 10000 lies within 0 to 65535 and is refused all the same, so this exercises the exception in
  // the rule and not its range.
  write_par_gen("<BACnet_Master_Port>10000</BACnet_Master_Port>");
  r = run_cli({"validate", dir_.path()});
  EXPECT_EQ(r.exit_code, 1);
  // Only the first line is compared. With no newline in the output, find gives npos and substr
  // returns the whole text, so the comparison still works.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "communication: Error BACnet!! PORT must be between 0 and 65535 and different from 10000");

  // A document that cannot be parsed gives 2, apart from the 1 of a broken rule above, and the
  // reason stands on the communication line of standard output.
  test::write_file(dir_.path() / "ParGen.xml", "<Par_Gen>");
  r = run_cli({"validate", dir_.path()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out.rfind("communication: ", 0), 0u);
  EXPECT_NE(r.out.find("ParGen.xml"), std::string::npos) << r.out;
}

// A row past the end of the shared array: the window's warning on standard error, the exit
// code as the rules decide it.
TEST_F(CliCompile, ValidateWarnsOfARowPastTheEndAndKeepsItsExitCode) {
  fs::copy(test::data_path("projects/Plant"), dir_.path() / "Plant");
  const fs::path doc = dir_.path() / "Plant" / "BACnet_Master_Access.xml";
  std::string text = test::read_file(doc);
  // The lengths 12 and 13 cover the whole attribute, quotes included: Position="8" has 12
  // characters. If the Plant document lost one of these positions, find would return npos and
  // replace would throw.
  text.replace(text.find("Position=\"8\""), 12, "Position=\"1023\"");
  // Write row 1 now starts at byte 1022 and needs more than the two bytes left, while Read row 2
  // sits on 1023. One edit thus causes the overrun and, together with the other, the meeting of
  // the two rows.
  text.replace(text.find("Position=\"20\""), 13, "Position=\"1022\"");
  test::write_file(doc, text);
  const Program_Run r = run_cli({"validate", dir_.path() / "Plant"});
  EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out, "communication: OK\nbacnet: OK\nsnmp: OK\n");
  EXPECT_EQ(r.err, "warning: Write row 1 \"Boiler setpoint\" runs past byte 1023, the end of the shared array "
                   "(1 row(s) in all).\n"
                   "warning: Own side: Read row 2 \"Pump P1 running\" fills byte 1023 bit 0, which Write row 1 "
                   "\"Boiler setpoint\" reads\n");
}

// A write row on the bytes a read row fills (the write row would send its device what the
// read row read): one warning line after the verdicts, exit 0, and 8 with --strict; a
// refusal keeps its own code with --strict.
TEST_F(CliCompile, ValidateWarnsOfRowsOfOneSideThatMeetAndStrictStopsThere) {
  fs::copy(test::data_path("projects/Plant"), dir_.path() / "Plant");
  const fs::path plant = dir_.path() / "Plant";
  const fs::path doc = plant / "BACnet_Master_Access.xml";
  std::string text = test::read_file(doc);
  // Moves Write row 1 from byte 20 to byte 0, onto bytes 0-3 that Read row 1 fills.
  text.replace(text.find("Position=\"20\""), 13, "Position=\"0\"");
  test::write_file(doc, text);

  Program_Run r = run_cli({"validate", plant});
  EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out, "communication: OK\nbacnet: OK\nsnmp: OK\n");
  EXPECT_EQ(r.err, "warning: Own side: Read row 1 \"Boiler flow temperature\" fills bytes 0-3, which Write row 1 "
                   "\"Boiler setpoint\" reads\n");
  r = run_cli({"validate", "--strict", plant});
  EXPECT_EQ(r.exit_code, 9) << r.out_and_err();
  EXPECT_EQ(r.out, "communication: OK\nbacnet: OK\nsnmp: OK\n");

  // An untouched copy passes with --strict, which shows that the option alone does not change the
  // exit code.
  fs::copy(test::data_path("projects/Plant"), dir_.path() / "Clean");
  EXPECT_EQ(run_cli({"validate", "--strict", dir_.path() / "Clean"}).exit_code, 0);
  // The overlapping rows are still in this project, so the refused port and the warning now apply
  // together, and the refusal's code must win.
  test::write_file(plant / "ParGen.xml", par_gen("<BACnet_Master_Port>10000</BACnet_Master_Port>"));
  EXPECT_EQ(run_cli({"validate", "--strict", plant}).exit_code, 1);
}

TEST_F(CliCompile, DumpReportsWhatItFinds) {
  write_par_gen("<SNMP_Contact>nobody</SNMP_Contact>");
  ASSERT_EQ(run_cli({"compile", dir_.path()}).exit_code, 0);
  Program_Run r = run_cli({"dump", bank("bank1.bin"), bank("bank2.bin")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\"snmp_contact\": \"nobody\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"match\": true"), std::string::npos);

  std::string bytes = test::read_file(bank("bank1.bin"));
  // One changed byte leaves the size as it was, so only the checksum can tell that the bank was
  // altered.
  bytes[100] = 7;
  test::write_file(bank("bank1.bin"), bytes);
  r = run_cli({"dump", bank("bank1.bin")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("\"match\": false"), std::string::npos);
  EXPECT_NE(r.err.find("checksum"), std::string::npos) << r.err;

  // Cut to 3000 bytes, the bank must be reported for its size.
  test::write_file(bank("bank1.bin"), bytes.substr(0, 3000));
  r = run_cli({"dump", bank("bank1.bin")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("size"), std::string::npos) << r.err;

  // A file that cannot be opened gives 2, while one that was read and found bad gives 1.
  EXPECT_EQ(run_cli({"dump", dir_.path() / "none.bin"}).exit_code, 2);
}

}  // namespace
}  // namespace mosaicor
