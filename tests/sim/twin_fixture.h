#pragma once
// The gateway twin as the tests run it: a project compiled by mosaicor-cli, gw48153-sim --run
// on its banks at a random 127.x.y.z, and net-snmp's tools (with the MIB that mosaicor-cli
// mib wrote) as its managers. Every wait is bounded; everything stays on 127.0.0.0/8.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <random>
#include <thread>

#include "platform/process_start.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::contains;
using test::program_path;

inline std::string random_loopback(std::random_device& rd) {
  return "127." + std::to_string(100 + rd() % 100) + "." + std::to_string(rd() % 256) + "." +
         std::to_string(1 + rd() % 254);
}

// The settings of a complete project (tests/data/projects/Plant) on another BACnet port,
// polling every 500 ms at most.
inline std::string plant_settings(std::uint16_t bacnet_port) {
  std::string settings = test::read_file(test::data_path("projects/Plant/ParGen.xml"));
  const auto set_key = [&](const std::string& key, const std::string& value) {
    const std::size_t from = settings.find("<" + key + ">") + key.size() + 2;
    settings.replace(from, settings.find("</" + key + ">") - from, value);
  };
  set_key("BACnet_Master_Port", std::to_string(bacnet_port));
  set_key("BACnet_Master_TimeOut_Polling", "500");
  return settings;
}

// SNMP v2c and v3 (authPriv, SHA, AES); two read rows (an Int echoing the write row's bytes,
// trapping on change; a String trapping on command), two write rows on the same bytes.
inline void write_project(const fs::path& folder, const std::string& trap_address, const std::string& user = "engineer") {
  test::write_file(folder / "ParGen.xml",
                   "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type>"
                   "<SNMP_Name_of_Station>twin</SNMP_Name_of_Station><SNMP_Contact>ops@plant</SNMP_Contact>"
                   "<SNMP_Location>Hall 3, roof</SNMP_Location><SNMP_MapType>1</SNMP_MapType>"
                   "<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3>"
                   "<SNMP_VER3_USER>" + user + "</SNMP_VER3_USER>"
                   "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                   "<SNMP_VER3_AUTHORITY>authpass123</SNMP_VER3_AUTHORITY>"
                   "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
                   "<SNMP_VER3_PRIVACY>privpass123</SNMP_VER3_PRIVACY><SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"
                   "<SNMP_VER3_PRIVACY_HEX>0</SNMP_VER3_PRIVACY_HEX></Par_Gen>");
  const std::string read = "<row Enable='Y' Community_Name='public' Type='Int' On_Change='Y' On_Command='N' "
                           "On_Timer='N' Time='' Position='20' Bit='0' NumBits='16' Description='echo' "
                           "IP_Address='" + trap_address + "' Conversion='None' Mnemonic=''/>"
                           "<row Enable='Y' Community_Name='public' Type='String' On_Change='N' On_Command='Y' "
                           "On_Timer='N' Time='' Position='40' Bit='0' NumBits='4' Description='label' "
                           "IP_Address='" + trap_address + "' Conversion='None' Mnemonic=''/>";
  const std::string write = "<row Enable='Y' Community_Name='private' Type='Int' Position='20' Bit='0' NumBits='16' "
                            "Description='setpoint' Conversion='None' Mnemonic=''/>"
                            "<row Enable='Y' Community_Name='private' Type='String' Position='40' Bit='0' NumBits='4' "
                            "Description='name' Conversion='None' Mnemonic=''/>";
  test::write_file(folder / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                                 write + "</SNMP_Trap_Write></SNMP_Trap>");
}

// Waits (`limit` at most) until `child` has printed `text`; its lines go to `output`.
inline void wait_for_output(platform::Child_Process& child, std::string& output, const std::string& text,
                            std::chrono::seconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto collect = [&output](platform::Output_Stream, std::string_view line) { output += std::string(line) + "\n"; };
  while (!contains(output, text) && std::chrono::steady_clock::now() < deadline)
    if (child.wait_for(50ms, collect)) break;
  ASSERT_TRUE(contains(output, text)) << output;
}

// Debian's prometheus-snmp-exporter on `config`, listening at `at` (address:port) once this returns.
inline void start_snmp_exporter(const fs::path& config, const std::string& at,
                                std::optional<platform::Child_Process>& exporter, std::string& output) {
  auto child = platform::Child_Process::start(test::program_on_path("prometheus-snmp-exporter").string(),
                                              {"--config.file=" + config.string(), "--web.listen-address=" + at}, true);
  ASSERT_TRUE(child) << child.error();
  exporter.emplace(std::move(*child));
  wait_for_output(*exporter, output, "Listening on");
}

class TwinSnmp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::kOnWindows) GTEST_SKIP() << "net-snmp's tools run on Linux: windows_twin tries the Windows twin with them";
    for (const char* tool : {"snmpget", "snmpset", "snmpwalk", "snmptrapd"})
      if (const std::string why = test::unusable_tool(tool, "packages snmp, snmptrapd"); !why.empty())
        GTEST_SKIP() << why;
    fs::create_directories(mibs());
    fs::create_directories(conf());
    for (const char* base : {"SNMPv2-SMI", "SNMPv2-TC", "RFC1155-SMI"})
      fs::copy_file(test::data_path(std::string("mib/") + base), mibs() / base);
    address = random_loopback(rd);
    trap_address = random_loopback(rd);
    snmp_port = std::to_string(20000 + rd() % 20000);
    trap_port = std::to_string(20000 + rd() % 20000);
    write_project(project.path(), trap_address);
    compile(project.path());
  }

  void TearDown() override {
    for (auto* child : {&twin, &trapd})
      if (*child) {
        (*child)->wait_for(100ms, collect(child == &twin ? twin_output : trapd_output));
        (*child)->terminate();
      }
  }

  fs::path mibs() const { return work.path() / "mibs"; }
  fs::path conf() const { return work.path() / "snmpconf"; }

  void compile(const fs::path& folder) {
    const auto compiled = test::run_cli({"compile", folder});
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    const auto mib = test::run_cli({"mib", folder, mibs() / "GATEWAY"});
    ASSERT_EQ(mib.exit_code, 0) << mib.err;
  }

  platform::Line_Callback collect(std::string& into) {
    return [&into](platform::Output_Stream, std::string_view line) { into += std::string(line) + "\n"; };
  }

  std::vector<std::string> twin_args() const {
    return {"--address", address, "--port", "2007", "--store", store.str(), "--lifetime", "120", "--run", "--banks",
            (project.path() / "bin").string(), "--snmp-port", snmp_port, "--trap-port", trap_port, "--status-json"};
  }

  // Starts the twin on the project's banks and waits (10 s at most) until its agent listens.
  void start_twin() {
    auto child = platform::Child_Process::start(program_path("gw48153-sim").string(), twin_args(), true);
    ASSERT_TRUE(child) << child.error();
    twin.emplace(std::move(*child));
    wait_for_output(*twin, twin_output, "SNMP agent on");
  }

  // snmptrapd on the rows' trap address, logging what it receives with the MIB's names.
  void start_trapd() {
    test::write_file(work.path() / "snmptrapd.conf", "authCommunity log public\n");
    auto child = platform::Child_Process::start(
        test::program_on_path("env").string(),
        {"SNMP_PERSISTENT_DIR=" + conf().string(), "MIBS=", "snmptrapd", "-f", "-Lo", "-C", "-c",
         (work.path() / "snmptrapd.conf").string(), "-M", mibs().string(), "-m", "GATEWAY", "-n",
         "udp:" + trap_address + ":" + trap_port},
        true);
    ASSERT_TRUE(child) << child.error();
    trapd.emplace(std::move(*child));
    wait_for_output(*trapd, trapd_output, "NET-SNMP version");
  }

  // One net-snmp tool run against the twin, with only the test's MIB folder and settings.
  // Output: values only, unless `output` says otherwise.
  test::Program_Run tool(const std::string& name, std::vector<std::string> args, const std::string& output = "-Oqv") {
    test::Args all{"SNMPCONFPATH=" + conf().string(), "SNMP_PERSISTENT_DIR=" + conf().string(), "MIBS=",
                                 name, "-M", mibs().string(), "-m", "GATEWAY", "-t", "1", "-r", "1", output};
    all.insert(all.end(), args.begin(), args.end());
    return test::run_program(test::program_on_path("env"), all, 30s);
  }
  // Asks with `community` until the answer is `expected` (`limit` at most); the last answer.
  std::string get_until(const std::string& object, const std::string& expected, const std::string& community = "public",
                        std::chrono::seconds limit = 10s) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && (out = get(v2c(community), object).out) != expected)
      std::this_thread::sleep_for(100ms);
    return out;
  }
  std::string agent() const { return address + ":" + snmp_port; }
  std::vector<std::string> v2c(const std::string& community) const { return {"-v2c", "-c", community, agent()}; }
  std::vector<std::string> v3(const std::string& user, const std::string& auth = "authpass123") const {
    return {"-v3", "-u", user, "-l", "authPriv", "-a", "SHA", "-A", auth, "-x", "AES", "-X", "privpass123", agent()};
  }
  test::Program_Run get(std::vector<std::string> how, const std::string& object) {
    how.push_back(object);
    return tool("snmpget", how);
  }
  test::Program_Run set(std::vector<std::string> how, const std::string& object, const std::string& type,
                        const std::string& value) {
    how.insert(how.end(), {object, type, value});
    return tool("snmpset", how);
  }

  std::random_device rd;
  test::TempDir work, project, store;
  std::string address, trap_address, snmp_port, trap_port;
  std::optional<platform::Child_Process> twin, trapd;
  std::string twin_output, trapd_output;
};

// The twin with fake BACnet devices of tests/peers (Node scripts on @bacnet-js/client), each
// on its own 127.x.y.z at the settings' BACnet port. The port and the devices' addresses are
// chosen here; a subclass writes its project with them and compiles it.
class TwinDevices : public TwinSnmp {
 protected:
  void SetUp() override {
    TwinSnmp::SetUp();
    if (IsSkipped()) return;
    if (!test::peers_installed()) GTEST_SKIP() << test::kPeersNotInstalled;
    bacnet_port = std::to_string(20000 + rd() % 20000);
    device_a = random_loopback(rd);
    device_b = random_loopback(rd);
  }
  void TearDown() override {
    for (auto& d : devices) d.child.terminate(1s);
    TwinSnmp::TearDown();
  }

  struct Device {
    platform::Child_Process child;
    std::string output;
  };
  // tests/peers/`script` on `at` with `extra` arguments, once it says "ready" (15 s at most).
  Device& start_peer(const std::string& script, const std::string& at, const std::vector<std::string>& extra) {
    std::vector<std::string> args{std::string(MOSAICOR_PEERS_DIR "/").append(script), "--interface", at, "--port",
                                  bacnet_port, "--lifetime", "90"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto child = platform::Child_Process::start(MOSAICOR_NODE, args, true);
    EXPECT_TRUE(child) << child.error();
    devices.push_back({std::move(*child), ""});
    wait_for_output(devices.back().child, devices.back().output, "ready", 15s);
    return devices.back();
  }

  std::string bacnet_port, device_a, device_b;
  std::list<Device> devices;
};

}  // namespace mosaicor
