// The generated MIB module in the hands of standard MIB tools: net-snmp's snmptranslate
// resolves its objects, smilint finds no errors. Skipped where the tools are not installed.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <set>

#include "core/build_settings.h"
#include "core/mib/snmp_mib.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::Args;
using test::Program_Run;


class SnmpMibTools : public ::testing::Test {
 protected:
  // The generated module beside small stand-ins of the IETF base modules it imports.
  void SetUp() override {
    mibs = dir.path() / "mibs";
    fs::create_directories(mibs);
    for (const char* base : {"SNMPv2-SMI", "SNMPv2-TC", "RFC1155-SMI"})
      fs::copy_file(test::data_path(std::string("mib/") + base), mibs / base);
    const fs::path doc = dir.path() / "SNMP_Trap.xml";
    test::write_file(doc, "<SNMP_Trap><SNMP_Trap_Read>"
                          "<row Enable='Y' Type='Int' Description='temp1'/><row Enable='Y' Type='String' Description='name1'/>"
                          "</SNMP_Trap_Read><SNMP_Trap_Write>"
                          "<row Enable='Y' Type='Int' Description='setp1'/>"
                          "</SNMP_Trap_Write></SNMP_Trap>");
    const auto objects = Load_MIB_Objects(doc.string());
    ASSERT_TRUE(objects) << objects.error();
    ASSERT_TRUE(Write_MIB_File(*objects, (mibs / "GATEWAY").string()));
  }

  // A tool with only the test's settings in its environment (`env` sets them: the runner
  // passes arguments, never a shell line).
  Program_Run run(const Args& environment, const std::string& tool, const Args& args) {
    Args all = environment;
    all.push_back(tool);
    all.insert(all.end(), args.begin(), args.end());
    return test::run_program(test::program_on_path("env"), all);
  }
  // snmptranslate with the user's and the system's net-snmp settings and default modules
  // kept out.
  Program_Run snmptranslate(const Args& args) {
    const fs::path conf = dir.path() / "snmpconf";
    fs::create_directories(conf);
    Args all{"-M", mibs, "-m", "GATEWAY"};
    all.insert(all.end(), args.begin(), args.end());
    return run({"SNMPCONFPATH=" + conf.string(), "SNMP_PERSISTENT_DIR=" + conf.string(), "MIBS="}, "snmptranslate",
               all);
  }

  test::TempDir dir;
  fs::path mibs;
};

TEST_F(SnmpMibTools, NetSnmpResolvesValueWriteAndTrapObjects) {
  if (const std::string why = test::unusable_tool("snmptranslate", "package snmp"); !why.empty()) GTEST_SKIP() << why;
  const std::string enterprise = build::kMibEnterprise;
  const std::string base = ".1.3.6.1.4.1." + enterprise + ".1.1";
  const std::pair<const char*, std::string> objects[] = {
      {"GATEWAY::temp1", base + ".1.4.9.1"},
      {"GATEWAY::name1", base + ".1.4.9.2"},
      {"GATEWAY::setp1", base + ".1.5.9.1"},
      {"GATEWAY::trapval2", base + ".2.1.2"},
      {"GATEWAY::bufferoutblk8", base + ".1.5.8"},
  };
  for (const auto& [name, oid] : objects) {
    const Program_Run r = snmptranslate({"-On", name});
    EXPECT_EQ(r.exit_code, 0) << name << "\n" << r.err;
    EXPECT_EQ(r.out, oid + "\n") << name;
    // No missing module, unknown identifier or unlinked node on the way.
    EXPECT_EQ(r.err.find("Cannot"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Did not find"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Unlinked"), std::string::npos) << r.err;
  }
  const Program_Run details = snmptranslate({"-Td", "GATEWAY::setp1"});
  EXPECT_NE(details.out.find("MAX-ACCESS\tread-write"), std::string::npos) << details.out;
}

// The numeric OIDs and names other features print (the as-built report) are the ones a
// manager resolves from the module.
TEST_F(SnmpMibTools, NumericOidsAndNamesAreWhatNetSnmpResolves) {
  if (const std::string why = test::unusable_tool("snmptranslate", "package snmp"); !why.empty()) GTEST_SKIP() << why;
  const struct {
    MibBranch branch;
    std::size_t number;
    std::string description;
  } objects[] = {{MibBranch::ReadValues, 1, "temp1"}, {MibBranch::ReadValues, 2, "name1"},
                 {MibBranch::WriteValues, 1, "setp1"}, {MibBranch::Traps, 2, "name1"}};
  for (const auto& o : objects) {
    const std::string name = mib_object_name(o.branch, o.number, o.description);
    const Program_Run r = snmptranslate({"-On", "GATEWAY::" + name});
    // Appended piece by piece: "." + text makes GCC 12 warn falsely at -O2 (-Wrestrict).
    std::string oid = ".";
    oid += mib_object_oid(o.branch, o.number);
    oid += '\n';
    EXPECT_EQ(r.out, oid) << name << "\n" << r.err;
  }
  EXPECT_EQ(mib_object_name(MibBranch::ReadValues, 3, ""), "bufferinval3");
  EXPECT_EQ(mib_object_name(MibBranch::WriteValues, 4, ""), "bufferoutval4");
}

// Tables the window accepts, drawn at random (a fixed seed): Descriptions of 1 to 15
// letters and digits or empty, both types, up to 256 rows. net-snmp reads every module
// without a complaint and defines each object under its own name.
TEST_F(SnmpMibTools, EveryValidTableGivesAModuleNetSnmpReadsWhole) {
  if (const std::string why = test::unusable_tool("snmptranslate", "package snmp"); !why.empty()) GTEST_SKIP() << why;
  std::mt19937 random(48153);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int project = 0; project < 12; ++project) {
    MibObjects objects;
    std::set<std::string> used;
    const std::size_t rows = project == 0 ? 256 : 1 + random() % 40;
    for (std::size_t i = 0; i < rows; ++i) {
      std::string name;
      if (random() % 8 != 0) {
        name = std::string(1, static_cast<char>('a' + random() % 26));
        for (std::size_t k = random() % 15; k > 0; --k) name += letters[random() % letters.size()];
      }
      if (!name.empty() && (is_template_name(name) || !used.insert(name).second)) continue;
      (random() % 2 ? objects.read : objects.write).push_back({name, random() % 2 == 0, static_cast<int>(i) + 1});
    }
    ASSERT_TRUE(check_mib_objects(objects));
    ASSERT_TRUE(Write_MIB_File(objects, (mibs / "GATEWAY").string()));
    // -Tz: every label the module defines with its OID ("name"<tabs>"oid"), in one run.
    const Program_Run r = snmptranslate({"-Tz"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Nothing on standard error but net-snmp's note on its first run.
    EXPECT_EQ(std::regex_replace(r.err, std::regex("Created directory: [^\n]*\n"), ""), "") << "project " << project;
    std::map<std::string, std::string> defined;
    const std::regex entry("\"([^\"]+)\"\t+\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), entry); it != std::sregex_iterator(); ++it)
      defined[(*it)[1]] = (*it)[2];
    for (const auto& [list, branch] : {std::pair{&objects.read, MibBranch::ReadValues}, {&objects.write, MibBranch::WriteValues}})
      for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string name = mib_object_name(branch, i + 1, (*list)[i].description);
        EXPECT_EQ(defined[name], mib_object_oid(branch, i + 1)) << "project " << project << ": " << name;
      }
    if (HasFailure()) return;
  }
}

TEST_F(SnmpMibTools, SmilintFindsNoErrorsOnlyWarnings) {
  if (const std::string why = test::unusable_tool("smilint", "package smitools"); !why.empty()) GTEST_SKIP() << why;
  // smilint exits 0 even on errors: its output is what counts. Severities 0 to 3 are
  // errors; 4 to 6 are warnings about style the template keeps for the managers' sake.
  const Program_Run r = run({"SMIPATH=" + mibs.string()}, "smilint", {"-l", "6", "-s", "-m", mibs / "GATEWAY"});
  const std::string all = r.out + r.err;
  const std::regex line(R"(:\d+: \[(\d)\] \{([a-z-]+)\})");
  std::set<std::string> kinds;
  for (auto it = std::sregex_iterator(all.begin(), all.end(), line); it != std::sregex_iterator(); ++it) {
    EXPECT_GE(std::stoi((*it)[1]), 4) << all;
    kinds.insert((*it)[2]);
  }
  EXPECT_EQ(r.exit_code, 0) << all;
  // It did read the objects (every one lacks a conformance group).
  EXPECT_TRUE(kinds.count("group-membership")) << all;
}

}  // namespace
}  // namespace mosaicor
