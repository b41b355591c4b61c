// What every well-made command-line tool does: --version, help COMMAND, exit codes that each
// command's help lists and README.md tells the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/build_settings.h"
#include "cli/exit_codes.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using test::contains;
using test::Program_Run;

const char* const kCommands[] = {"compile", "discover", "dump", "import-ede", "map", "mib", "objects",
                                 "read", "report", "texts", "update", "validate"};

TEST(CliConventions, EveryProgramTellsItsNameAndVersion) {
  for (const char* program : {"mosaicor-cli", "gw48153-sim", "TCP_48153_Update"}) {
    SCOPED_TRACE(program);
    const Program_Run r = test::run_program(test::program_path(program), {"--version"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, std::string(program) + " " + build::kSoftwareVersion + "\n");
  }
  // The updater's fixed line keeps its meaning: --help alone explains it.
  const Program_Run r = test::run_program(test::program_path("TCP_48153_Update"), {"--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(contains(r.out, "usage: TCP_48153_Update A.B.C.D PORT")) << r.out;
}

// The simulator's help offers what this build can do: the twin's options only where it has
// the twin; without it --run, unlisted, says why.
TEST(CliConventions, SimulatorHelpListsTheTwinOnlyWhereTheBuildHasIt) {
  const bool has_twin = MOSAICOR_HAS_TWIN;
  const Program_Run help = test::run_program(test::program_path("gw48153-sim"), {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"--run", "--banks", "--snmp-port", "--trap-port", "--status-json", "--once"})
    EXPECT_EQ(contains(help.out, option), has_twin) << option << "\n" << help.out;
  EXPECT_TRUE(contains(help.out, "--store")) << help.out;
  if (!has_twin) {
    const Program_Run run = test::run_program(test::program_path("gw48153-sim"), {"--run"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(contains(run.err, "--run needs the SNMP agent of the Linux build")) << run.err;
  }
}

// The codes an --help text lists, "  N  meaning" lines after "Exit codes:".
std::set<int> listed_codes(const std::string& help) {
  std::set<int> codes;
  const std::size_t from = help.find("Exit codes:");
  std::istringstream lines(from == std::string::npos ? "" : help.substr(from));
  const std::regex code_line(R"(  (\d+)  .*)");
  std::smatch m;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, m, code_line)) codes.insert(std::stoi(m[1]));
  return codes;
}

TEST(CliConventions, EachCommandsHelpListsTheCodesItCanGive) {
  std::set<int> table;
  for (const auto& e : cli::kExitCodes) table.insert(e.code);
  const std::map<std::string, std::set<int>> expected{
      {"update", {0, 1, 2, 3, 4, 6, 7}}, {"map", {0, 1, 5}}, {"validate", {0, 1, 2, 9}}, {"mib", {0, 1}},
      {"import-ede", {0, 1, 2, 8}}, {"checkout", {0, 1, 2, 10}}};
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    const Program_Run r = test::run_cli({command, "--help"});
    EXPECT_EQ(r.exit_code, 0);
    const std::set<int> codes = listed_codes(r.out);
    EXPECT_TRUE(codes.contains(0)) << r.out;
    for (const int code : codes) EXPECT_TRUE(table.contains(code)) << code;
    if (const auto it = expected.find(command); it != expected.end()) {
      EXPECT_EQ(codes, it->second) << r.out;
    }
    // help COMMAND, as git has it, is the same text.
    EXPECT_EQ(test::run_cli({"help", command}).out, r.out);
  }
  const Program_Run whole = test::run_cli({"--help"});
  EXPECT_EQ(listed_codes(whole.out), table);
  EXPECT_EQ(test::run_cli({"help"}).out, whole.out);
  const Program_Run unknown = test::run_cli({"help", "frobnicate"});
  EXPECT_GE(unknown.exit_code, 100);
  EXPECT_TRUE(contains(unknown.err, "frobnicate")) << unknown.err;
}

// A range alone lets NaN through; every numeric option refuses it as a bad option (105),
// and infinities or numbers beyond a double with it, before anything is sent.
TEST(CliConventions, NoNumericOptionTakesANanOrAnInfinity) {
  const std::vector<std::vector<std::string>> options = {
      {"discover", "--timeout"}, {"discover", "--port"}, {"discover", "--low"},
      {"discover", "--bbmd", "127.0.0.1", "--ttl"}, {"objects", "127.0.0.2", "--timeout"},
      {"objects", "127.0.0.2", "--device"}, {"read", "127.0.0.2", "2", "1", "85", "--timeout"},
      {"read", "127.0.0.2", "2", "1", "85", "--index"}, {"read", "127.0.0.2", "2", "1", "85", "--network"},
      {"read", "127.0.0.2", "2"}};
  for (std::vector<std::string> args : options) {
    for (const char* bad : {"nan", "NaN", "-nan", "inf", "-Infinity", "1e999"}) {
      std::vector<std::string> run = args;
      const bool positional = run.back().rfind("--", 0) != 0;  // INSTANCE of read
      if (positional && bad[0] == '-') continue;  // an option's name to the parser
      if (positional) run.insert(run.end(), {bad, "85"});
      else run.back() += std::string("=") + bad;
      const Program_Run r = test::run_cli(run);
      SCOPED_TRACE(testing::PrintToString(run));
      EXPECT_EQ(r.exit_code, 105) << r.err;
      EXPECT_TRUE(contains(r.err, bad)) << r.err;
    }
  }
}

// An option given an empty value names nothing: refused with the code of a bad value of that
// option, never taken as if the option were left out.
TEST(CliConventions, AnEmptyValueIsRefusedAsABadOne) {
  test::TempDir project;
  std::filesystem::copy(test::data_path("projects/Plant"), project.path());
  const std::string before = test::read_file(project.path() / "SNMP_Trap.xml");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"discover", "--bbmd", ""}, "--bbmd: '': no address"},
      {{"objects", "127.0.0.2", "--bbmd", ""}, "--bbmd: '': no address"},
      {{"read", "127.0.0.2", "2", "1", "85", "--bbmd", ""}, "--bbmd: '': no address"},
      {{"texts", "--file", ""}, "--file: no file named"},
      {{"connect", project.str(), "--rows", ""}, "--rows: no row named"},
      {{"connect", project.str(), "--rows", " "}, "--rows: no row named"},
  };
  for (const Case& c : cases) {
    const Program_Run r = test::run_cli(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  EXPECT_EQ(test::read_file(project.path() / "SNMP_Trap.xml"), before) << "nothing connected";
}

TEST(CliConventions, ReadmeShowsTheTableTheProgramUses) {
  std::ifstream in(std::filesystem::path(MOSAICOR_TEST_DATA) / ".." / ".." / "README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  ASSERT_FALSE(readme.str().empty());
  for (const auto& e : cli::kExitCodes)
    EXPECT_TRUE(contains(readme.str(), "| " + std::to_string(e.code) + " | " + e.meaning + " |\n"))
        << e.code << " " << e.meaning;
}

// The updater's own codes become the table's: a script that waits for 4 sees a dead device.
TEST(CliConventions, UpdaterStatusesMapOntoTheTable) {
  const struct {
    int updater;
    cli::Exit_Code cli;
  } cases[] = {{0, cli::kExitOk},         {1, cli::kExitFailed},       {2, cli::kExitUnreadable},
               {5, cli::kExitNoAnswer},   {6, cli::kExitDeviceError},  {7, cli::kExitReadBackDiffers},
               {8, cli::kExitFailed},     {-1, cli::kExitFailed},      {139, cli::kExitFailed}};
  for (const auto& c : cases) EXPECT_EQ(cli::exit_code_of_updater(c.updater), c.cli) << c.updater;
}

// Only a file's failure is 2 where a command tells it apart; a refusal, the network and the
// system give 1 like any other failure.
TEST(CliConventions, FailureKindsMapOntoTheTable) {
  using enum Error_Kind;
  using cli::Failure_Codes;
  const struct {
    Error_Kind kind;
    cli::Exit_Code apart;
  } cases[] = {{Cannot_Read, cli::kExitUnreadable}, {Malformed, cli::kExitUnreadable},
               {Cannot_Write, cli::kExitUnreadable}, {Refused, cli::kExitFailed},
               {Network, cli::kExitFailed},         {System, cli::kExitFailed}};
  for (const auto& c : cases) {
    EXPECT_EQ(cli::exit_code_for(c.kind, Failure_Codes::Unreadable_Apart), c.apart) << static_cast<int>(c.kind);
    EXPECT_EQ(cli::exit_code_for(c.kind, Failure_Codes::One_For_All), cli::kExitFailed) << static_cast<int>(c.kind);
  }
}

}  // namespace
}  // namespace mosaicor
