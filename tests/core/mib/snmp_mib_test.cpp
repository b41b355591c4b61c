#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "build_settings.h"
#include "common/atomic_file.h"
#include "mib/snmp_mib.h"
#include "support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

// The module's fixed lines, with `read`, `write` and `traps` inserted where the object
// lines go.
std::string module(const std::vector<std::string>& read, const std::vector<std::string>& write,
                   const std::vector<std::string>& traps) {
  const std::string org = build::kMibOrganization;
  std::vector<std::string> lines = {
      "GATEWAY DEFINITIONS ::= BEGIN",
      "IMPORTS",
      "       MODULE-IDENTITY,OBJECT-TYPE",
      "         FROM SNMPv2-SMI",
      "         DisplayString, TimeStamp",
      "         FROM SNMPv2-TC",
      "         enterprises",
      "         FROM RFC1155-SMI;",
      "",
      "identity MODULE-IDENTITY",
      "    LAST-UPDATED \"201701310000Z\"",
      "    ORGANIZATION \"" + org + "\"",
      "    CONTACT-INFO",
      std::string("\t \"") + build::kMibContact[0],
      std::string("    ") + build::kMibContact[1],
      std::string("    ") + build::kMibContact[2],
      std::string("    ") + build::kMibContact[3] + "\"",
      "    DESCRIPTION",
      "\t\"MIB objects for agent module \"",
      "    REVISION     \"201701310000Z\"",
      "    DESCRIPTION",
      "\t\"Corrected notification \"",
      "    REVISION     \"200202060000Z\"",
      "    DESCRIPTION",
      "\t\"First draft\"",
      "    ::= { velmora 2 }",
      std::string("velmora          OBJECT IDENTIFIER ::= { enterprises ") + build::kMibEnterprise + " }",
      "gateway OBJECT IDENTIFIER::= { velmora 1 }",
      "application OBJECT IDENTIFIER::= { gateway 1 }",
      "data OBJECT IDENTIFIER::= { application 1 }",
      "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 1}",
      "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 2}",
      "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" ::= { data 3}",
      "bufferin OBJECT IDENTIFIER::= { data 4 }",
      "bufferinblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.1\" ::= { bufferin 1 }",
      "bufferinblk2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.2\" ::= { bufferin 2 }",
      "bufferinblk3 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.3\" ::= { bufferin 3 }",
      "bufferinblk4 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.4\" ::= { bufferin 4 }",
      "bufferinblk5 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.5\" ::= { bufferin 5 }",
      "bufferinblk6 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.6\" ::= { bufferin 6 }",
      "bufferinblk7 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.7\" ::= { bufferin 7 }",
      "bufferinblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.8\" ::= { bufferin 8 }",
      " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }",
  };
  lines.insert(lines.end(), read.begin(), read.end());
  const std::vector<std::string> out = {
      "bufferout OBJECT IDENTIFIER::= { data 5 }",
      "bufferoutblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.1\" ::= { bufferout 1 }",
      "bufferoutblk2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.2\" ::= { bufferout 2 }",
      "bufferoutblk3 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.3\" ::= { bufferout 3 }",
      "bufferoutblk4 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.4\" ::= { bufferout 4 }",
      "bufferoutblk5 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.5\" ::= { bufferout 5 }",
      "bufferoutblk6 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.6\" ::= { bufferout 6 }",
      "bufferoutblk7 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.7\" ::= { bufferout 7 }",
      "bufferoutblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"data block n.8\" ::= { bufferout 8 }",
      " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }",
  };
  lines.insert(lines.end(), out.begin(), out.end());
  lines.insert(lines.end(), write.begin(), write.end());
  lines.push_back("traps OBJECT IDENTIFIER::= { application 2 }");
  lines.push_back(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
  lines.insert(lines.end(), traps.begin(), traps.end());
  lines.push_back("END");
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

class SnmpMibTest : public ::testing::Test {
 protected:
  std::string doc_path() const { return (dir.path() / "SNMP_Trap.xml").string(); }
  MibObjects load(const std::string& read_rows, const std::string& write_rows = "") {
    test::write_file(doc_path(), "<SNMP_Trap><SNMP_Trap_Read>" + read_rows + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                     write_rows + "</SNMP_Trap_Write></SNMP_Trap>");
    auto objects = Load_MIB_Objects(doc_path());
    EXPECT_TRUE(objects) << (objects ? "" : objects.error());
    return objects ? *objects : MibObjects{};
  }
  test::TempDir dir;
};

TEST_F(SnmpMibTest, ExampleRowGivesValueAndTrapLines) {
  const MibObjects objects =
      load("<row Enable='Y' Community_Name='Public' Type='Int' Description='temp1' Position='0'/>");
  const std::string file = (dir.path() / "out.mib").string();
  ASSERT_TRUE(Write_MIB_File(objects, file));
  EXPECT_EQ(test::read_file(file),
            module({"temp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" ::= "
                    "{ bufferinval 1 }"},
                   {},
                   {"trapval1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" "
                    "::= { trapsval 1 }"}));
}

TEST_F(SnmpMibTest, NoEnabledRowsGiveTheFixedLinesOnly) {
  const std::string fixed = module({}, {}, {});
  EXPECT_EQ(mib_module_text(load("<row Enable='N' Description='a'/><row Description='b'/>",
                                 "<row Enable='n' Type='Int'/>")),
            fixed);
  fs::remove(doc_path());
  auto none = Load_MIB_Objects(doc_path());  // no document at all
  ASSERT_TRUE(none);
  EXPECT_EQ(mib_module_text(*none), fixed);
}

TEST_F(SnmpMibTest, ObjectNumbersNamesAndSyntaxes) {
  const MibObjects objects = load(
      "<row Enable='Y' Type='String' Description='first'/>"
      "<row Enable='N' Description='off'/>"
      "<row Enable='y' Type='int'/>",  // no Description: numbered name, empty text
      "<row Enable='Y' Type='String' Description='setp'/><row Enable='Y' Description=''/>");
  EXPECT_EQ(mib_module_text(objects),
            module({"first OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"first\" "
                    "::= { bufferinval 1 }",
                    "bufferinval2 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"\" "
                    "::= { bufferinval 2 }"},
                   {"setp OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"setp\" "
                    "::= { bufferoutval 1 }",
                    "bufferoutval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION "
                    "\"\" ::= { bufferoutval 2 }"},
                   {"trapval1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
                    "\"first\" ::= { trapsval 1 }",
                    "trapval2 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"\" ::= "
                    "{ trapsval 2 }"}));
}

TEST_F(SnmpMibTest, UnreadableDocumentGivesAMessageAndAFailedWriteKeepsTheOldFile) {
  for (const char* bad : {"<SNMP_Trap><SNMP_Trap_Read>", "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>"}) {
    test::write_file(doc_path(), bad);
    EXPECT_FALSE(Load_MIB_Objects(doc_path())) << bad;
  }
  const fs::path file = dir.path() / "old.mib";
  test::write_file(file, "old");
  set_write_fault_injector([](WriteStep step, const std::string&) { return step == WriteStep::Rename; });
  EXPECT_FALSE(Write_MIB_File(MibObjects{}, file.string()));
  set_write_fault_injector(nullptr);
  EXPECT_EQ(test::read_file(file), "old");
}

// --- The module in the hands of standard MIB tools ---------------------------------------

bool tool_present(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun run(const std::string& command, const fs::path& scratch) {
  const fs::path out = scratch / "stdout.txt";
  const fs::path err = scratch / "stderr.txt";
  const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
  return {status, test::read_file(out), test::read_file(err)};
}

class SnmpMibTools : public SnmpMibTest {
 protected:
  // The generated module beside small stand-ins of the IETF base modules it imports.
  void SetUp() override {
    mibs = dir.path() / "mibs";
    fs::create_directories(mibs);
    for (const char* base : {"SNMPv2-SMI", "SNMPv2-TC", "RFC1155-SMI"})
      fs::copy_file(test::data_path(std::string("mib/") + base), mibs / base);
    const MibObjects objects =
        load("<row Enable='Y' Type='Int' Description='temp1'/><row Enable='Y' Type='String' Description='name1'/>",
             "<row Enable='Y' Type='Int' Description='setp1'/>");
    ASSERT_TRUE(Write_MIB_File(objects, (mibs / "GATEWAY").string()));
  }
  fs::path mibs;
};

TEST_F(SnmpMibTools, NetSnmpResolvesValueWriteAndTrapObjects) {
  if (!tool_present("snmptranslate")) GTEST_SKIP() << "snmptranslate (package snmp) is not installed";
  // Keep the user's and the system's net-snmp settings and default modules out.
  const fs::path conf = dir.path() / "snmpconf";
  fs::create_directories(conf);
  const std::string env = "SNMPCONFPATH=" + conf.string() + " SNMP_PERSISTENT_DIR=" + conf.string() + " MIBS= ";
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
    const ToolRun r = run(env + "snmptranslate -M " + mibs.string() + " -m GATEWAY -On " + name, dir.path());
    EXPECT_EQ(r.status, 0) << name << "\n" << r.err;
    EXPECT_EQ(r.out, oid + "\n") << name;
    // No missing module, unknown identifier or unlinked node on the way.
    EXPECT_EQ(r.err.find("Cannot"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Did not find"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Unlinked"), std::string::npos) << r.err;
  }
  const ToolRun details = run(env + "snmptranslate -M " + mibs.string() + " -m GATEWAY -Td GATEWAY::setp1", dir.path());
  EXPECT_NE(details.out.find("MAX-ACCESS\tread-write"), std::string::npos) << details.out;
}

// The numeric OIDs and names other features print (the as-built report) are the ones a
// manager resolves from the module.
TEST_F(SnmpMibTools, NumericOidsAndNamesAreWhatNetSnmpResolves) {
  if (!tool_present("snmptranslate")) GTEST_SKIP() << "snmptranslate (package snmp) is not installed";
  const fs::path conf = dir.path() / "snmpconf";
  fs::create_directories(conf);
  const std::string env = "SNMPCONFPATH=" + conf.string() + " SNMP_PERSISTENT_DIR=" + conf.string() + " MIBS= ";
  const struct {
    MibBranch branch;
    std::size_t number;
    std::string description;
  } objects[] = {{MibBranch::ReadValues, 1, "temp1"}, {MibBranch::ReadValues, 2, "name1"},
                 {MibBranch::WriteValues, 1, "setp1"}, {MibBranch::Traps, 2, "name1"}};
  for (const auto& o : objects) {
    const std::string name = mib_object_name(o.branch, o.number, o.description);
    const ToolRun r = run(env + "snmptranslate -M " + mibs.string() + " -m GATEWAY -On GATEWAY::" + name, dir.path());
    EXPECT_EQ(r.out, "." + mib_object_oid(o.branch, o.number) + "\n") << name << "\n" << r.err;
  }
  EXPECT_EQ(mib_object_name(MibBranch::ReadValues, 3, ""), "bufferinval3");
  EXPECT_EQ(mib_object_name(MibBranch::WriteValues, 4, ""), "bufferoutval4");
}

TEST_F(SnmpMibTools, SmilintFindsNoErrorsOnlyWarnings) {
  if (!tool_present("smilint")) GTEST_SKIP() << "smilint (package smitools) is not installed";
  // smilint exits 0 even on errors: its output is what counts. Severities 0 to 3 are
  // errors; 4 to 6 are warnings about style the template keeps for the managers' sake.
  const ToolRun r = run("SMIPATH=" + mibs.string() + " smilint -l 6 -s -m " + (mibs / "GATEWAY").string(), dir.path());
  const std::string all = r.out + r.err;
  const std::regex line(R"(:\d+: \[(\d)\] \{([a-z-]+)\})");
  std::set<std::string> kinds;
  for (auto it = std::sregex_iterator(all.begin(), all.end(), line); it != std::sregex_iterator(); ++it) {
    EXPECT_GE(std::stoi((*it)[1]), 4) << all;
    kinds.insert((*it)[2]);
  }
  EXPECT_EQ(r.status, 0) << all;
  // It did read the objects (every one lacks a conformance group).
  EXPECT_TRUE(kinds.count("group-membership")) << all;
}

}  // namespace
}  // namespace mosaicor
