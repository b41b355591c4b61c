// mosaicor-cli checkout against the gateway twin (gw48153-sim --run) and commandable test
// devices (tests/peers/checkout_device.js), each on its own 127.x.y.z; every wait bounded.

#ifndef _WIN32
#include <signal.h>
#endif

#include "tests/sim/twin_fixture.h"
#include "tests/support/bacnet_peer.h"

namespace mosaicor {
namespace {

// What checkout refuses before it sends anything.
TEST(CheckoutCli, RefusesWhatItCannotRunWithTheReason) {
  test::TempDir project;
  fs::copy(test::data_path("projects/Plant"), project.path(), fs::copy_options::recursive);
  const std::string folder = project.path().string();
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"checkout", folder + "/none", "--gateway", "127.0.0.9"}, 1, "Not a project folder"},
      {{"checkout", folder, "--gateway", "gateway.local"}, 1, "--gateway"},
      {{"checkout", folder, "--gateway", "127.0.0.9", "--write-test", "2-1"}, 1, "no list of Write rows"},
      {{"checkout", folder, "--gateway", "127.0.0.9", "--only-failed"}, 1, "run checkout without --only-failed first"},
      {{"checkout", folder, "--gateway", "127.0.0.9", "--language", folder + "/none.lng"}, 1,
       "--language: cannot read the language file"},
  };
  for (const Case& c : cases) {
    const auto r = test::run_cli(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.message << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
  test::write_file(project.path() / "Checkout_Results.tsv", "not results\n");
  const auto damaged = test::run_cli({"checkout", folder, "--gateway", "127.0.0.9", "--only-failed"});
  EXPECT_EQ(damaged.exit_code, 2) << damaged.err;
  EXPECT_TRUE(contains(damaged.err, "Checkout_Results.tsv, line 1")) << damaged.err;
}

TEST(CheckoutCli, TheWindowsBuildSaysItHasNoSnmpManager) {
  if (!test::kOnWindows) GTEST_SKIP() << "the Linux build has net-snmp's manager";
  const auto r = test::run_cli({"checkout", test::data_path("projects/Plant").string(), "--gateway", "127.0.0.9"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_TRUE(contains(r.err, "the checkout needs the SNMP manager of the Linux build")) << r.err;
}

class CheckoutTwin : public TwinDevices {
 protected:
  void SetUp() override {
    TwinDevices::SetUp();
    if (IsSkipped()) return;
    local = random_loopback(rd);
    write_checkout_project(project.path());
    compile(project.path());
  }

  // Device A: a temperature read with "(Float to Int) * 10", a pressure with "* 100", a fan's
  // Binary Value in bit 3 of byte 14, a set point written from SNMP with "(Int to Float) / 10"
  // at priority 8, a pump's Binary Output written from bit 2 of byte 22 at priority 11. Device B: a Multi-state Value in a byte, a Real as it is read by an SNMP
  // row with "Float * 10". One SNMP read row nothing fills.
  void write_checkout_project(const fs::path& folder,
                              const std::string& snmp_settings = "<SNMP_VERSION2>1</SNMP_VERSION2>") {
    test::write_file(folder / "ParGen.xml",
                     "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>" + bacnet_port +
                         "</BACnet_Master_Port><BACnet_Master_Dev_Instance>4711</BACnet_Master_Dev_Instance>"
                         "<BACnet_Master_IP_Device_Name>twin</BACnet_Master_IP_Device_Name>"
                         "<BACnet_Master_TimeOut_Polling>400</BACnet_Master_TimeOut_Polling>"
                         "<SNMP_MapType>0</SNMP_MapType>" + snmp_settings + "</Par_Gen>");
    const auto read = [](const std::string& device, const char* type, int instance, int position, int nbyte,
                         int start_bit, const char* conversion) {
      return "<row Enable='Y' IP_Address_Slave_ID='" + device + "' Object_Type='" + type + "' Instance='" +
             std::to_string(instance) + "' Property='Present Value (85)' NumByte='" + std::to_string(nbyte) +
             "' Enable_Destination='N' PollTime='200' MaxError='0' Position='" + std::to_string(position) +
             "' StartBit='" + std::to_string(start_bit) + "' ConvertFrom='" + conversion + "' Mnemonic=''/>";
    };
    test::write_file(folder / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>" + read(device_a, "Analog Value", 1, 10, 2, 0, "(Float to Int) * 10") +
                         read(device_a, "Analog Value", 2, 12, 2, 0, "(Float to Int) * 100") +
                         read(device_a, "Binary Value", 1, 14, 0, 3, "") + read(device_b, "Multi-state Value", 1, 15, 1, 0, "") +
                         read(device_b, "Analog Value", 1, 16, 4, 0, "") +
                         "</BACnet_Read><BACnet_Write>"
                         "<row Enable='Y' IP_Address_Slave_ID='" + device_a + "' Object_Type='Analog Value' "
                         "Data_Type='Real' Instance='3' Property='Present Value (85)' Priority='8' NumByte='2' "
                         "Enable_Destination='N' OnChange='Y' OnTimer='N' PollTime='' MaxError='0' Position='20' "
                         "StartBit='0' ConvertFrom='(Int to Float) / 10' Mnemonic='set point'/>"
                         "<row Enable='Y' IP_Address_Slave_ID='" + device_a + "' Object_Type='Binary Output' "
                         "Data_Type='Enumerated' Instance='1' Property='Present Value (85)' Priority='11' NumByte='0' "
                         "Enable_Destination='N' OnChange='Y' OnTimer='N' PollTime='' MaxError='0' Position='22' "
                         "StartBit='2' ConvertFrom='' Mnemonic='pump'/>"
                         "</BACnet_Write></BACnet_Master_Access>");
    const auto snmp = [&](int position, int bit, int bits, const char* name, const char* conversion) {
      return "<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' Time='' "
             "Position='" + std::to_string(position) + "' Bit='" + std::to_string(bit) + "' NumBits='" +
             std::to_string(bits) + "' Description='" + name + "' IP_Address='" + trap_address + "' Conversion='" +
             conversion + "' Mnemonic=''/>";
    };
    test::write_file(folder / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read>" + snmp(10, 0, 16, "temperature", "None") +
                         snmp(12, 0, 16, "pressure", "None") + snmp(14, 3, 1, "fan", "None") +
                         snmp(15, 0, 8, "mode", "None") + snmp(16, 0, 32, "flow", "Float * 10") +
                         snmp(60, 0, 8, "spare", "None") +
                         "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable='Y' Community_Name='private' Type='Int' "
                         "Position='20' Bit='0' NumBits='16' Description='setpoint' Conversion='None' Mnemonic=''/>"
                         "<row Enable='Y' Community_Name='private' Type='Int' Position='22' Bit='2' NumBits='1' "
                         "Description='pump' Conversion='None' Mnemonic=''/>"
                         "</SNMP_Trap_Write></SNMP_Trap>");
  }

  Device& start_device(const std::string& at, const std::vector<std::string>& objects) {
    std::vector<std::string> extra;
    for (const std::string& o : objects) extra.insert(extra.end(), {"--object", o});
    return start_peer("checkout_device.js", at, extra);
  }
  void start_devices() {
    a = &start_device(device_a, {"2:1=21.5", "2:2=-3.25", "5:1=1", "2:3=20", "4:1=0"});
    b = &start_device(device_b, {"19:1=3", "2:1=12.5"});
  }

  test::Program_Run checkout(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"checkout", project.path().string(), "--gateway", agent(), "--local", local + ":0",
                                  "--timeout", "0.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::run_cli(args);
  }
  // The line of one point in checkout's output.
  static std::string line_of(const std::string& out, const std::string& key) {
    const std::size_t at = out.find("\t" + key + "\t");
    if (at == std::string::npos) return "(no line for " + key + ")";
    const std::size_t from = out.rfind('\n', at) + 1;
    return out.substr(from, out.find('\n', at) - from);
  }

  std::string local;
  Device* a = nullptr;
  Device* b = nullptr;
};

TEST_F(CheckoutTwin, EveryPointOfAnalogBinaryAndMultiStateRowsPasses) {
  start_devices();
  start_twin();
  // The twin polls every 200 ms: its first round has to be in before the check.
  EXPECT_EQ(get_until("GATEWAY::flow.0", "125\n"), "125\n");
  // The sheet in the language file's texts; what the command prints stays as it is.
  test::write_file(work.path() / "Deutsch.lng", "STR1402 = Inbetriebnahme-Pruefung\r\nSTR1436 = Kunde\r\n");
  const auto r = checkout({"--json", (work.path() / "sheet.json").string(), "--html", (work.path() / "sheet.html").string(),
                           "--language", (work.path() / "Deutsch.lng").string()});
  EXPECT_EQ(r.exit_code, 0) << "the spare SNMP row is not checkable, which fails no point\n" << r.out << r.err;
  for (const auto& [key, expected] : {std::pair{"SNMP Read 1", "expected 215, got 215"}, {"SNMP Read 2", "expected -325, got -325"},
                                      {"SNMP Read 3", "expected 1, got 1"}, {"SNMP Read 4", "expected 3, got 3"},
                                      {"SNMP Read 5", "expected 125, got 125"}})
    EXPECT_TRUE(contains(line_of(r.out, key), std::string("pass\t")) && contains(line_of(r.out, key), expected))
        << key << ": " << line_of(r.out, key);
  EXPECT_TRUE(contains(r.out, "not checkable\tSNMP Read 6\tspare\tno BACnet read row fills its bits")) << r.out;
  EXPECT_TRUE(contains(r.out, "5 pass")) << r.out;
  EXPECT_TRUE(contains(test::read_file(project.path() / "Checkout_Results.tsv"), "SNMP Read 5\tpass\t"));
  EXPECT_TRUE(contains(test::read_file(work.path() / "sheet.json"), "\"verdict\": \"pass\""));
  const std::string page = test::read_file(work.path() / "sheet.html");
  for (const char* part : {"<h1>Inbetriebnahme-Pruefung</h1>", "5 / 5 points passed", "<tr><th>Kunde</th>"})
    EXPECT_TRUE(contains(page, part)) << part << "\n" << page;
}

TEST_F(CheckoutTwin, ASilentDeviceOrGatewayIsNamedAndARecheckRunsOnlyThosePoints) {
  start_devices();
  start_twin();
  EXPECT_EQ(get_until("GATEWAY::flow.0", "125\n"), "125\n");
  b->child.terminate(1s);
  auto r = checkout();
  EXPECT_EQ(r.exit_code, 10) << r.out << r.err;
  for (const char* key : {"SNMP Read 4", "SNMP Read 5"})
    EXPECT_TRUE(line_of(r.out, key).starts_with("device silent\t")) << line_of(r.out, key);
  EXPECT_TRUE(contains(r.out, "3 pass, 2 device silent")) << r.out;

  // The device is back: the re-check asks only for its two points and keeps the passes.
  start_device(device_b, {"19:1=3", "2:1=12.5"});
  EXPECT_EQ(get_until("GATEWAY::flow.0", "125\n"), "125\n");
  r = checkout({"--only-failed", "--csv", "-"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "5 pass")) << r.out;
  EXPECT_TRUE(contains(r.out, "SNMP Read 5,no,pass,flow,")) << r.out;

  twin->terminate();
  twin.reset();
  r = checkout({"--json", "-"});
  EXPECT_EQ(r.exit_code, 10) << r.out << r.err;
  for (const char* key : {"SNMP Read 1", "SNMP Read 5"})
    EXPECT_TRUE(line_of(r.out, key).starts_with("gateway silent\t")) << line_of(r.out, key);
  EXPECT_TRUE(contains(r.out, "\"verdict\": \"gateway silent\"")) << r.out;
}

TEST_F(CheckoutTwin, AWriteTestReachesTheDeviceAtTheRowsPriorityAndLeavesThePriorityArrayAsItWas) {
  start_devices();
  start_twin();
  EXPECT_EQ(get_until("GATEWAY::flow.0", "125\n"), "125\n");
  // The set point (Real at priority 8) and the pump (a bit to a Binary Output at priority 11).
  struct Row {
    const char *key, *type, *instance, *object, *expected, *note;
    const char *test_write, *gateway_write, *relinquish;  // the device's lines: the Real shows as a double
  } rows[] = {
      {"SNMP Write 1", "Analog Value", "3", "GATEWAY::setpoint.0", "expected 12.3, got 12.3", "set point: priority 8 relinquished",
       "write 2:3 property 85 value 12.3", "write 2:3 property 85 value 0 priority 8",
       "write 2:3 property 85 value null priority 8"},
      {"SNMP Write 2", "Binary Output", "1", "GATEWAY::pump.0", "expected 1, got 1", "pump: priority 11 relinquished",
       "write 4:1 property 85 value 1 priority 11", "write 4:1 property 85 value 0 priority 11",
       "write 4:1 property 85 value null priority 11"},
  };
  const auto priority_array = [&](const Row& row) {
    return test::run_cli({"read", device_a + ":" + bacnet_port, row.type, row.instance, "87", "--local", local + ":0",
                          "--timeout", "0.5"});
  };
  std::vector<test::Program_Run> before;
  for (const Row& row : rows) {
    before.push_back(priority_array(row));
    ASSERT_EQ(before.back().exit_code, 0) << row.key << ": " << before.back().err;
  }
  const auto r = checkout({"--write-test", "1-2"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const std::string line = line_of(r.out, std::string(row.key) + " (write test)");
    EXPECT_TRUE(line.starts_with("pass\t")) << line;
    EXPECT_TRUE(contains(line, row.expected)) << line;
    EXPECT_TRUE(contains(line, row.note)) << line;
    wait_for_output(a->child, a->output, row.relinquish);
    const std::size_t test_write = a->output.find(row.test_write);
    ASSERT_NE(test_write, std::string::npos) << a->output;
    EXPECT_TRUE(contains(a->output.substr(test_write, a->output.find('\n', test_write) - test_write),
                         row.relinquish + std::string(row.relinquish).rfind(" priority ")))
        << "the test value at the row's priority\n" << a->output;
    EXPECT_TRUE(contains(a->output, row.gateway_write)) << "the gateway's own write of the old value\n" << a->output;
    EXPECT_LT(a->output.find(row.gateway_write), a->output.find(row.relinquish)) << a->output;
    EXPECT_EQ(priority_array(row).out, before[i].out) << row.key;
    EXPECT_EQ(get(v2c("private"), row.object).out, "0\n") << row.key << ": the gateway's object is set back too";
  }
}

TEST_F(CheckoutTwin, AGatewayOnBanksOfAnotherScaleGivesMismatchesWithExpectedAndGot) {
  start_devices();
  start_twin();
  EXPECT_EQ(get_until("GATEWAY::flow.0", "125\n"), "125\n");
  // The project now says "* 100" for the temperature; the gateway still runs "* 10".
  std::string bacnet = test::read_file(project.path() / "BACnet_Master_Access.xml");
  bacnet.replace(bacnet.find("(Float to Int) * 10'"), 20, "(Float to Int) * 100'");
  test::write_file(project.path() / "BACnet_Master_Access.xml", bacnet);
  const auto r = checkout();
  EXPECT_EQ(r.exit_code, 10) << r.out << r.err;
  EXPECT_TRUE(contains(line_of(r.out, "SNMP Read 1"), "mismatch\t")) << r.out;
  EXPECT_TRUE(contains(line_of(r.out, "SNMP Read 1"), "expected 2150, got 215")) << r.out;
  EXPECT_TRUE(contains(r.out, "4 pass, 1 mismatch")) << r.out;
}

TEST_F(CheckoutTwin, SnmpV3AuthPrivWithTheSettingsUserAndNoPassPhraseInTheOutput) {
  write_checkout_project(project.path(),
                         "<SNMP_VERSION2>0</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3>"
                         "<SNMP_VER3_USER>engineer</SNMP_VER3_USER><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                         "<SNMP_VER3_AUTHORITY>authpass123</SNMP_VER3_AUTHORITY><SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
                         "<SNMP_VER3_PRIVACY>privpass123</SNMP_VER3_PRIVACY><SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"
                         "<SNMP_VER3_PRIVACY_HEX>0</SNMP_VER3_PRIVACY_HEX>");
  compile(project.path());
  start_devices();
  start_twin();
  std::string flow;
  for (const auto deadline = std::chrono::steady_clock::now() + 10s;
       (flow = get(v3("engineer"), "GATEWAY::flow.0").out) != "125\n" && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(flow, "125\n");
  auto r = checkout({"--json", (work.path() / "sheet.json").string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "5 pass")) << r.out;
  r = checkout({"--snmp-version", "2c"});
  EXPECT_EQ(r.exit_code, 10) << "the gateway answers no v2c\n" << r.out;
  for (const std::string& text : {r.out, r.err, test::read_file(work.path() / "sheet.json"),
                                  test::read_file(project.path() / "Checkout_Results.tsv")}) {
    EXPECT_FALSE(contains(text, "authpass123")) << text;
    EXPECT_FALSE(contains(text, "privpass123")) << text;
  }
}

#ifndef _WIN32
TEST_F(CheckoutTwin, CancelStopsTheRunWithinASecond) {
  start_twin();  // no device answers: every read waits for its timeout
  auto child = platform::Child_Process::start(
      program_path("mosaicor-cli").string(),
      {"checkout", project.path().string(), "--gateway", agent(), "--local", local + ":0", "--timeout", "5"}, true);
  ASSERT_TRUE(child) << child.error();
  std::string output;
  child->wait_for(500ms, collect(output));
  ASSERT_FALSE(child->ended()) << output;
  ::kill(child->pid(), SIGINT);
  EXPECT_TRUE(child->wait_for(1s, collect(output))) << "still running a second after the cancel\n" << output;
  if (!child->ended()) child->terminate();
  EXPECT_EQ(child->exit_code(), 10) << output;
  EXPECT_TRUE(contains(output, "cancelled\tSNMP Read 1")) << output;
}
#endif

}  // namespace
}  // namespace mosaicor
