// The gateway twin against real peers: a project compiled by mosaicor-cli runs in
// gw48153-sim --run against fake BACnet devices (tests/peers); snmpget, snmpset and snmpwalk
// load the MIB that mosaicor-cli mib wrote and name the objects by it; snmptrapd receives
// the traps. Every wait is bounded; everything stays on 127.0.0.0/8 at ports above 1024.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/build_settings.h"
#include "tests/sim/twin_fixture.h"
#include "tests/support/bacnet_peer.h"

namespace mosaicor {
namespace {

TEST_F(TwinSnmp, ASetReachesTheReadObjectsThroughTheSharedArray) {
  start_twin();
  EXPECT_EQ(get(v2c("public"), "GATEWAY::echo.0").out, "0\n");
  auto r = set(v2c("private"), "GATEWAY::setpoint.0", "i", "-235");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(get(v2c("public"), "GATEWAY::echo.0").out, "-235\n");
  ASSERT_EQ(set(v2c("private"), "GATEWAY::name.0", "s", "ab").exit_code, 0);
  EXPECT_EQ(get(v2c("public"), "GATEWAY::label.0").out, "\"ab\"\n");

  // 16 bits hold -32768 to 65535; the set is refused whole and the old value stays.
  r = set(v2c("private"), "GATEWAY::setpoint.0", "i", "70000");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_TRUE(contains(r.err, "wrongValue")) << r.err;
  EXPECT_EQ(get(v2c("public"), "GATEWAY::echo.0").out, "-235\n");
  r = set(v2c("private"), "GATEWAY::name.0", "s", "abcde");
  EXPECT_TRUE(contains(r.err, "wrongLength")) << r.err;

  // The walk finds the read objects and the trap objects the MIB places, by their names.
  const auto walk = tool("snmpwalk", {"-v2c", "-c", "public", agent(), "GATEWAY::velmora"}, "-Oqs");
  EXPECT_TRUE(contains(walk.out, "echo.0 -235\n")) << walk.out << walk.err;
  EXPECT_TRUE(contains(walk.out, "trapval1.0 -235\n")) << walk.out;
  EXPECT_TRUE(contains(walk.out, "hellostring.0 \"twin\"\n")) << walk.out;
  EXPECT_FALSE(contains(walk.out, "setpoint")) << "public does not reach the write rows of private\n" << walk.out;

  wait_for_output(*twin, twin_output, "\"table\": \"SNMP Write\", \"row\": 1, \"name\": \"setpoint\", \"value\": \"-235\"");

  // Asked to stop (as Ctrl+C or kill asks), it ends cleanly and at once.
  twin->terminate(5s);
  EXPECT_TRUE(twin->ended());
  EXPECT_EQ(twin->exit_code(), 0);
}

// countin counts GET requests and countout accepted SET requests, however many values each
// carries: one request of three values counts one.
TEST_F(TwinSnmp, TheCountersCountRequestsNotValues) {
  start_twin();
  const auto counter = [&](const char* name) { return std::stoi(get(v2c("private"), std::string("GATEWAY::") + name + ".0").out); };
  const int in = counter("countin");
  std::vector<std::string> three = v2c("public");
  three.insert(three.end(), {"GATEWAY::hellostring.0", "GATEWAY::echo.0", "GATEWAY::label.0"});
  ASSERT_EQ(tool("snmpget", three).exit_code, 0);
  EXPECT_EQ(counter("countin"), in + 2) << "the request of three values and this one";

  const int out = counter("countout");
  std::vector<std::string> two = v2c("private");
  two.insert(two.end(), {"GATEWAY::setpoint.0", "i", "5", "GATEWAY::name.0", "s", "ab"});
  const auto set_two = tool("snmpset", two);
  ASSERT_EQ(set_two.exit_code, 0) << set_two.err;
  EXPECT_EQ(counter("countout"), out + 1);
}

TEST_F(TwinSnmp, OnlyTheCommunitiesVersionsAndUserOfTheSettingsAreAnswered) {
  start_twin();
  EXPECT_EQ(get(v3("engineer"), "GATEWAY::echo.0").out, "0\n");
  auto r = set(v3("engineer"), "GATEWAY::setpoint.0", "i", "17");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(get(v2c("public"), "GATEWAY::echo.0").out, "17\n");

  struct Refused {
    const char* what;
    test::Program_Run run;
    const char* message;
  } refused[] = {
      {"a community no row carries", get(v2c("nobody"), "GATEWAY::echo.0"), "Timeout"},
      {"version 1 is off", get({"-v1", "-c", "public", agent()}, "GATEWAY::echo.0"), "Timeout"},
      {"another user", get(v3("intruder"), "GATEWAY::echo.0"), "Unknown user name"},
      {"a wrong pass phrase", get(v3("engineer", "wrongpass123"), "GATEWAY::echo.0"), "Authentication failure"},
      {"a read-only community", set(v2c("public"), "GATEWAY::echo.0", "i", "1"), "noAccess"},
      // The counters are the twin's own, whatever the MIB template says of them.
      {"countout by a write community", set(v2c("private"), "GATEWAY::countout.0", "i", "0"), "noAccess"},
      {"countout by the v3 user", set(v3("engineer"), "GATEWAY::countout.0", "i", "0"), "noAccess"},
  };
  for (const Refused& c : refused) {
    EXPECT_NE(c.run.exit_code, 0) << c.what;
    EXPECT_TRUE(contains(c.run.out + c.run.err, c.message)) << c.what << ": " << c.run.out << c.run.err;
  }
  // Outside a community's view an object does not exist for it.
  EXPECT_TRUE(contains(get(v2c("public"), "GATEWAY::setpoint.0").out, "No Such Object"));
}

// MIB-II's system group, as LibreNMS and Zabbix's templates find a device: the settings'
// names, read-only, to the communities and the user of the settings.
TEST_F(TwinSnmp, ServesTheSystemGroupFromTheSettings) {
  start_twin();
  const std::pair<const char*, std::string> objects[] = {
      {"1.3.6.1.2.1.1.5.0", "\"twin\"\n"},
      {"1.3.6.1.2.1.1.4.0", "\"ops@plant\"\n"},
      {"1.3.6.1.2.1.1.6.0", "\"Hall 3, roof\"\n"},
      {"1.3.6.1.2.1.1.7.0", "72\n"},
  };
  for (const auto& [oid, value] : objects) {
    EXPECT_EQ(get(v2c("public"), oid).out, value) << oid;
    EXPECT_EQ(get(v3("engineer"), oid).out, value) << oid;
  }
  EXPECT_TRUE(contains(get(v2c("public"), "1.3.6.1.2.1.1.1.0").out, "GW48153")) << "sysDescr";
  const auto object_id = tool("snmpget", {"-v2c", "-c", "public", agent(), "1.3.6.1.2.1.1.2.0"}, "-Oqvn");
  EXPECT_EQ(object_id.out, ".1.3.6.1.4.1." + std::string(build::kMibEnterprise) + ".1\n") << object_id.err;
  const auto uptime = tool("snmpget", {"-v2c", "-c", "public", agent(), "1.3.6.1.2.1.1.3.0"}, "-Oqvt");
  EXPECT_EQ(uptime.exit_code, 0) << uptime.err;
  EXPECT_FALSE(contains(uptime.out, "No Such")) << uptime.out;
  const auto r = set(v2c("private"), "1.3.6.1.2.1.1.5.0", "s", "other");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(get(v2c("public"), "1.3.6.1.2.1.1.5.0").out, "\"twin\"\n");
  EXPECT_TRUE(contains(get(v2c("nobody"), "1.3.6.1.2.1.1.5.0").out + get(v2c("nobody"), "1.3.6.1.2.1.1.5.0").err, "Timeout"));
}

// The Nagios objects of `monitoring --nagios` run as Nagios runs them: each service's
// check_snmp command line (Debian's monitoring-plugins) with the macros put in, against the
// twin, over the project's SNMPv3 login.
TEST_F(TwinSnmp, TheNagiosChecksAreOkAgainstTheTwin) {
  const fs::path check_snmp = "/usr/lib/nagios/plugins/check_snmp";
  if (!fs::exists(check_snmp)) GTEST_SKIP() << "check_snmp (monitoring-plugins-standard) is not installed";
  const fs::path cfg = work.path() / "gateway.cfg";
  const auto written = test::run_cli({"monitoring", project.path(), "--prometheus", work.path() / "snmp.yml", "--nagios",
                                      cfg, "--module", "plant"});
  ASSERT_EQ(written.exit_code, 0) << written.err;
  start_twin();
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "-235").exit_code, 0);

  const std::string text = test::read_file(cfg);
  EXPECT_FALSE(contains(text, "authpass123")) << "no pass phrase in the file";
  const std::size_t at = text.find("command_line");
  ASSERT_NE(at, std::string::npos) << text;
  std::string command = text.substr(at + 12, text.find('\n', at) - at - 12);
  std::map<std::string, std::string> macros{{"$USER1$", "/usr/lib/nagios/plugins"}, {"$HOSTADDRESS$", address},
                                            {"$_HOSTSNMP_PORT$", snmp_port}, {"$USER11$", "authpass123"},
                                            {"$USER12$", "privpass123"}};
  std::vector<std::string> services;
  for (std::size_t s = text.find("check_command"); s != std::string::npos; s = text.find("check_command", s + 1)) {
    const std::string line = text.substr(s, text.find('\n', s) - s);
    services.push_back(line.substr(line.find('!') + 1));
  }
  ASSERT_EQ(services.size(), 2u) << text;
  const char* expected[] = {"SNMP OK - echo -235", "SNMP OK - label "};
  for (std::size_t i = 0; i < services.size(); ++i) {
    macros["$ARG1$"] = services[i];
    std::string line = command;
    for (const auto& [macro, value] : macros)
      for (std::size_t m = line.find(macro); m != std::string::npos; m = line.find(macro)) line.replace(m, macro.size(), value);
    test::Args args{"SNMPCONFPATH=" + conf().string(), "SNMP_PERSISTENT_DIR=" + conf().string(), "MIBS="};
    std::istringstream words(line);
    for (std::string w; words >> w;) args.push_back(w);
    const auto r = test::run_program(test::program_on_path("env"), args, 30s);
    EXPECT_EQ(r.exit_code, 0) << line << "\n" << r.out << r.err;
    EXPECT_TRUE(contains(r.out, expected[i])) << line << "\n" << r.out << r.err;
  }
}

// The twin's own internet sockets from the system's socket table: "udp 127.0.0.1:2007".
std::vector<std::string> sockets_of(int pid) {
  std::set<std::string> inodes;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string link = fs::read_symlink(fd.path(), ec).string();
    if (link.rfind("socket:[", 0) == 0) inodes.insert(link.substr(8, link.size() - 9));
  }
  std::vector<std::string> out;
  for (const std::string proto : {"tcp", "tcp6", "udp", "udp6"}) {
    std::istringstream table(test::read_file("/proc/net/" + proto));
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string f[10];
      for (std::string& x : f) fields >> x;
      if (!inodes.count(f[9])) continue;
      std::string local = f[1];
      if (proto == "tcp" || proto == "udp") {  // "0100007F:07D7", the address little-endian
        const auto ip = std::stoul(local.substr(0, 8), nullptr, 16);
        local = std::to_string(ip & 0xFF) + "." + std::to_string((ip >> 8) & 0xFF) + "." +
                std::to_string((ip >> 16) & 0xFF) + "." + std::to_string(ip >> 24) + ":" +
                std::to_string(std::stoul(local.substr(9), nullptr, 16));
      }
      out.push_back(proto + " " + local);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// No SMUX, no AgentX, nothing on every interface: only the ports the options name, at
// --address (run as root too, where SMUX would have taken TCP 199 on every interface).
TEST_F(TwinSnmp, ListensOnlyWhereItsOptionsSay) {
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc socket table on this system";
  const std::string bacnet = std::to_string(20000 + rd() % 20000);
  auto child = platform::Child_Process::start(program_path("gw48153-sim").string(),
                                              [&] {
                                                auto args = twin_args();
                                                args.insert(args.end(), {"--bacnet-port", bacnet});
                                                return args;
                                              }(),
                                              true);
  ASSERT_TRUE(child) << child.error();
  twin.emplace(std::move(*child));
  wait_for_output(*twin, twin_output, "BACnet/IP device");
  // The BACnet side also hears broadcast Who-Is on its network's broadcast address and the
  // limited broadcast.
  std::vector<std::string> expected{"udp " + address + ":2007", "udp " + address + ":" + snmp_port,
                                    "udp " + address + ":" + bacnet, "udp 127.255.255.255:" + bacnet,
                                    "udp 255.255.255.255:" + bacnet};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sockets_of(twin->pid()), expected);
  ASSERT_EQ(get(v2c("public"), "GATEWAY::echo.0").out, "0\n");
  twin->wait_for(200ms, collect(twin_output));
  EXPECT_FALSE(contains(twin_output, "smux")) << twin_output;
  EXPECT_FALSE(contains(twin_output, "agentx")) << twin_output;
}

// The default store is a relative folder: run from another working folder, the twin keeps
// everything in it, net-snmp's state too (never at /STORE/snmp-state).
TEST_F(TwinSnmp, ARelativeStoreStaysInTheWorkingFolder) {
  const std::string name = "store-" + std::to_string(rd());
  test::TempDir folder;
  std::vector<std::string> args = twin_args();
  args[5] = name;
  args[7] = "3";
  args.insert(args.begin(), {"-C", folder.str(), program_path("gw48153-sim").string()});
  const auto r = test::run_program(test::program_on_path("env"), args, 30s);
  const bool at_root = fs::exists("/" + name);
  if (at_root) fs::remove_all("/" + name);
  EXPECT_FALSE(at_root) << r.out << r.err;
  EXPECT_TRUE(fs::is_directory(folder.path() / name / "snmp-state")) << r.out << r.err;
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(folder.path())) made.push_back(entry.path().filename().string());
  EXPECT_EQ(made, std::vector<std::string>{name});
}

TEST_F(TwinSnmp, TrapsReachTheManagerUnderTheMibsNames) {
  start_trapd();
  start_twin();
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "42").exit_code, 0);
  // On Change of echo (trap 1), On Command of label (trap 2): the set was a command.
  wait_for_output(*trapd, trapd_output, "GATEWAY::trapval1.0 = INTEGER: 42");
  wait_for_output(*trapd, trapd_output, "OID: GATEWAY::trapval2");
  // From the twin's own address, with the twin's up-time.
  EXPECT_TRUE(contains(trapd_output, "[" + address + "]")) << trapd_output;
}

TEST_F(TwinSnmp, AVersion1ProjectSendsVersion1TrapsNamingTheTwinAsTheAgent) {
  std::string par_gen = test::read_file(project.path() / "ParGen.xml");
  for (const auto& [from, to] : {std::pair{"<SNMP_VERSION1>0<", "<SNMP_VERSION1>1<"},
                                 {"<SNMP_VERSION2>1<", "<SNMP_VERSION2>0<"}, {"<SNMP_VERSION3>1<", "<SNMP_VERSION3>0<"}})
    par_gen.replace(par_gen.find(from), std::string(from).size(), to);
  test::write_file(project.path() / "ParGen.xml", par_gen);
  compile(project.path());
  start_trapd();
  start_twin();
  ASSERT_EQ(set({"-v1", "-c", "private", agent()}, "GATEWAY::setpoint.0", "i", "7").exit_code, 0);
  wait_for_output(*trapd, trapd_output, "TRAP, SNMP v1");
  // The agent address inside the trap (before "via": snmptrapd names it so) is the twin's.
  EXPECT_TRUE(contains(trapd_output, "[" + address + "] (via")) << trapd_output;
}

TEST_F(TwinSnmp, AnMstpProjectRunsItsSnmpSideAndSaysTheSerialSideIsNotSimulated) {
  std::string par_gen = test::read_file(project.path() / "ParGen.xml");
  par_gen.replace(par_gen.find("<BACnet_Master_Type>0<"), 22, "<BACnet_Master_Type>1<");
  test::write_file(project.path() / "ParGen.xml", par_gen);
  compile(project.path());
  start_twin();
  EXPECT_TRUE(contains(twin_output, "BACnet MS/TP: the serial side is not simulated; running the SNMP side only"))
      << twin_output;
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "5").exit_code, 0);
  EXPECT_EQ(get(v2c("public"), "GATEWAY::echo.0").out, "5\n");
}

TEST_F(TwinSnmp, AConfigurationSentWithTheUpdaterReplacesTheRunningOne) {
  start_twin();
  ASSERT_EQ(get(v3("engineer"), "GATEWAY::echo.0").out, "0\n");
  test::TempDir next;
  write_project(next.path(), trap_address, "operator");
  compile(next.path());
  const auto r = test::run_program(program_path("TCP_48153_Update"),
                                   {address, "2007", "NO", "NO", "PW", "PR", "0", "unused.sim", next.path() / "bin"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  wait_for_output(*twin, twin_output, "running the new configuration");
  // The new start listens again; the new user is the one answered. Only what follows the
  // marker counts: the new start may already have spoken in the same read.
  twin_output.erase(0, twin_output.find("running the new configuration"));
  twin_output.erase(0, twin_output.find('\n'));
  wait_for_output(*twin, twin_output, "SNMP agent on");
  EXPECT_EQ(get(v3("operator"), "GATEWAY::echo.0").out, "0\n");
  EXPECT_TRUE(contains(get(v3("engineer"), "GATEWAY::echo.0").err, "Unknown user name"));
}

// The BACnet side: fake devices of tests/peers (twin_device.js on @bacnet-js/client), each
// on its own 127.x.y.z at the settings' BACnet port.
class TwinBacnet : public TwinDevices {
 protected:
  void SetUp() override {
    TwinDevices::SetUp();
    if (IsSkipped()) return;
    write_bacnet_project(project.path());
    compile(project.path());
  }

  // Room temperature of device A read with "(Float to Int) * 10" into bytes 10-11 and that of
  // device B into bytes 12-13; a set point written to device A from bytes 20-21 with
  // "(Int to Float) / 10" at priority 8 when it changes; SNMP rows on the same bytes.
  void write_bacnet_project(const fs::path& folder) {
    test::write_file(folder / "ParGen.xml",
                     "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>" + bacnet_port +
                         "</BACnet_Master_Port><BACnet_Master_Dev_Instance>4711</BACnet_Master_Dev_Instance>"
                         "<BACnet_Master_IP_Device_Name>twin</BACnet_Master_IP_Device_Name>"
                         "<BACnet_Master_TimeOut_Polling>400</BACnet_Master_TimeOut_Polling>"
                         "<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
    const auto read = [](const std::string& device, int position, const char* name) {
      return "<row Enable='Y' IP_Address_Slave_ID='" + device + "' Object_Type='Analog Value' Instance='1' "
             "Property='Present Value (85)' NumByte='2' Enable_Destination='N' PollTime='200' MaxError='0' "
             "Position='" + std::to_string(position) + "' StartBit='0' ConvertFrom='(Float to Int) * 10' Mnemonic='" +
             name + "'/>";
    };
    test::write_file(folder / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>" + read(device_a, 10, "room a") + read(device_b, 12, "room b") +
                         "</BACnet_Read><BACnet_Write>"
                         "<row Enable='Y' IP_Address_Slave_ID='" + device_a + "' Object_Type='Analog Value' "
                         "Data_Type='Real' Instance='2' Property='Present Value (85)' Priority='8' NumByte='2' "
                         "Enable_Destination='N' OnChange='Y' OnTimer='N' PollTime='' MaxError='0' Position='20' "
                         "StartBit='0' ConvertFrom='(Int to Float) / 10' Mnemonic='set point'/>"
                         "</BACnet_Write></BACnet_Master_Access>");
    const auto snmp_read = [&](int position, const char* name) {
      return "<row Enable='Y' Community_Name='public' Type='Int' On_Change='Y' On_Command='N' On_Timer='N' Time='' "
             "Position='" + std::to_string(position) + "' Bit='0' NumBits='16' Description='" + name +
             "' IP_Address='" + trap_address + "' Conversion='None' Mnemonic=''/>";
    };
    test::write_file(folder / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read>" + snmp_read(10, "rooma") + snmp_read(12, "roomb") +
                         "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable='Y' Community_Name='private' Type='Int' "
                         "Position='20' Bit='0' NumBits='16' Description='setpoint' Conversion='None' Mnemonic=''/>"
                         "</SNMP_Trap_Write></SNMP_Trap>");
  }

  Device& start_device(const std::string& at, const std::vector<std::string>& extra) {
    return start_peer("twin_device.js", at, extra);
  }
};

TEST_F(TwinBacnet, ValuesFlowFromTheDevicesToSnmpAndBack) {
  Device& a = start_device(device_a, {"--real", "2:1=21.5", "--real", "2:2=0", "--change", "2:1=22.5@6000"});
  start_device(device_b, {"--real", "2:1=-3.25"});
  start_trapd();
  start_twin();
  // 21.5 read with "(Float to Int) * 10" into two bytes, served by an Int row of 16 bits.
  EXPECT_EQ(get_until("GATEWAY::rooma.0", "215\n"), "215\n");
  EXPECT_EQ(get_until("GATEWAY::roomb.0", "-33\n"), "-33\n") << "-32.5 rounds away from zero";
  // A set reaches the device through the array: 235 / 10 at the priority of the row.
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "235").exit_code, 0);
  wait_for_output(a.child, a.output, "write 2:2 property 85 value 23.5 priority 8");
  // The device's value changes: the On Change row's trap carries the new value.
  wait_for_output(*trapd, trapd_output, "GATEWAY::trapval1.0 = INTEGER: 225", 20s);
}

TEST_F(TwinBacnet, AStoppedDeviceIsAFailingRowWhileTheOthersGoOn) {
  start_device(device_a, {"--real", "2:1=21.5", "--real", "2:2=0"});
  Device& b = start_device(device_b, {"--real", "2:1=19"});
  start_twin();
  EXPECT_EQ(get_until("GATEWAY::roomb.0", "190\n"), "190\n");
  b.child.terminate(1s);
  wait_for_output(*twin, twin_output, "\"row\": 2, \"name\": \"Analog Value 1 at " + device_b +
                                          "\", \"value\": \"19\", \"error\": \"no answer\", \"failing\": true", 10s);
  // Row 1 goes on being polled; the failed row keeps its last value in the array.
  const auto polls_of_row_1 = [&] {
    const std::string key = "\"table\": \"Read\", \"row\": 1,";
    const std::size_t at = twin_output.rfind(key);
    const std::size_t p = twin_output.find("\"polls\": ", at);
    return std::stoi(twin_output.substr(p + 9));
  };
  const int before = polls_of_row_1();
  twin->wait_for(2500ms, collect(twin_output));
  EXPECT_GT(polls_of_row_1(), before + 3);
  EXPECT_EQ(get(v2c("public"), "GATEWAY::roomb.0").out, "190\n");
  EXPECT_EQ(get(v2c("public"), "GATEWAY::rooma.0").out, "215\n");
}

TEST_F(TwinBacnet, OnceReadsEveryRowOnceAndSaysWhetherAllAnswered) {
  start_device(device_a, {"--real", "2:1=21.5", "--real", "2:2=0"});
  std::vector<std::string> args = twin_args();
  args.push_back("--once");
  auto r = test::run_program(program_path("gw48153-sim"), args, 30s);
  EXPECT_EQ(r.exit_code, 6) << "device B does not answer\n" << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "\"error\": \"no answer\"")) << r.out;
  start_device(device_b, {"--real", "2:1=19"});
  r = test::run_program(program_path("gw48153-sim"), args, 30s);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "\"value\": \"21.5\"")) << r.out;
}

TEST_F(TwinBacnet, TheTwinIsADeviceWithTheSettingsInstanceAndName) {
  start_twin();
  const std::string twin_endpoint = address + ":" + bacnet_port;
  auto r = test::run_cli({"discover", "--target", twin_endpoint, "--local", "127.0.0.1:0", "--timeout", "2"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "4711")) << r.out;
  r = test::run_cli({"read", twin_endpoint, "8", "4711", "77", "--local", "127.0.0.1:0", "--timeout", "2"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "twin")) << r.out;
  r = test::run_cli({"read", twin_endpoint, "8", "4711", "85", "--local", "127.0.0.1:0", "--timeout", "2"});
  EXPECT_NE(r.exit_code, 0) << "a device object has no present value\n" << r.out;
}

// A client that knows devices only from a broadcast Who-Is (tests/peers/broadcast_client.js)
// finds two twins on one machine, each on its own address at the same port, and reads every
// property their Device objects must have.
TEST_F(TwinBacnet, ABroadcastWhoIsFindsEachTwinAndItsDeviceObjectAnswersEveryRequiredProperty) {
  start_twin();
  test::TempDir other_store;
  const std::string other = random_loopback(rd);
  std::vector<std::string> args = twin_args();
  args[1] = other;
  args[5] = other_store.str();
  auto second = platform::Child_Process::start(program_path("gw48153-sim").string(), args, true);
  ASSERT_TRUE(second) << second.error();
  std::string second_output;
  wait_for_output(*second, second_output, "SNMP agent on");
  EXPECT_FALSE(contains(twin_output, "broadcast Who-Is not received")) << twin_output;

  const auto r = test::run_program(MOSAICOR_NODE,
                                   {MOSAICOR_PEERS_DIR "/broadcast_client.js", "--port",
                                    std::to_string(test::free_udp_port("127.0.0.1")), "--broadcast",
                                    "127.255.255.255:" + bacnet_port},
                                   60s);
  second->terminate(1s);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "device 4711 at " + address + ":" + bacnet_port + "\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "device 4711 at " + other + ":" + bacnet_port + "\n")) << r.out;
  EXPECT_FALSE(contains(r.out, " error ")) << r.out;
  for (const char* answer : {"4711 75 = [{\"type\":8,\"instance\":4711}]", "4711 77 = [\"twin\"]",
                             "4711 79 = [8]", "4711 112 = [0]", "4711 121 = [\"Mosaicor team\"]", "4711 120 = [999]",
                             "4711 139 = [10]", "4711 98 = [1]", "4711 76 = [{\"type\":8,\"instance\":4711}]",
                             "4711 62 = [1476]", "4711 107 = [3]", "4711 11 = [400]", "4711 73 = [0]",
                             "4711 30 = []", "4711 155 = [0]"})
    EXPECT_TRUE(contains(r.out, std::string(answer) + "\n")) << answer << "\n" << r.out;
  // The client's own object reader takes its one object and its name by ReadPropertyMultiple.
  const auto objects = test::run_cli({"objects", address + ":" + bacnet_port, "--local", "127.0.0.1:0", "--timeout", "3"});
  EXPECT_EQ(objects.exit_code, 0) << objects.out << objects.err;
  EXPECT_TRUE(contains(objects.out, "device 4711: 1 objects\nDevice 4711\ttwin\t")) << objects.out;
  // Services: ReadProperty (12), ReadPropertyMultiple (14), Who-Is (34) of 41 bits (the
  // library shows each octet with its first bit lowest).
  EXPECT_TRUE(contains(r.out, "4711 97 = [{\"value\":[0,80,0,0,4,0],\"bitsUsed\":41}]")) << r.out;
}

}  // namespace
}  // namespace mosaicor
