// From a BACnet device to a monitored metric, with the commands a user types: a fake device
// of 50 objects (tests/peers/bacnet_device.js) read with `objects --ede`, imported, connected
// with a scale of 10, validated, mapped, compiled and run by the twin; Debian's
// prometheus-snmp-exporter scrapes it with the snmp.yml of `monitoring`, and an snmpset on a
// write object changes the device's value (read back from the device by the twin and scraped
// again). Every wait is bounded; everything stays on 127.0.0.0/8.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "tests/sim/twin_fixture.h"
#include "platform/process_start.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One scrape of the exporter with Debian's curl: the page, or curl's complaint.
std::string scrape(const std::string& url) {
  const auto r = test::run_program(test::program_on_path("curl"), test::Args{"-sS", "--max-time", "5", url}, 10s);
  return r.exit_code == 0 ? r.out : r.err;
}
using test::contains;

// Metric lines of an exposition ("name value"), by name; comments and labelled lines left out.
std::map<std::string, std::string> metric_values(const std::string& body) {
  std::map<std::string, std::string> values;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.find('{') != std::string::npos) continue;
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos) values[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return values;
}

// A line of the point list CSV whose first field is `name`; its fields.
std::vector<std::string> csv_line(const std::string& csv, const std::string& name) {
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + ",", 0) != 0) continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string f; std::getline(parts, f, ',');) fields.push_back(f);
    return fields;
  }
  return {};
}

class ConnectChain : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::kOnWindows) GTEST_SKIP() << "the gateway twin and the exporter run on Linux only";
    if (!test::peers_installed()) GTEST_SKIP() << test::kPeersNotInstalled;
    for (const auto& [tool, package] : {std::pair{"snmpset", "snmp"}, {"prometheus-snmp-exporter", "prometheus-snmp-exporter"},
                                         {"curl", "curl"}})
      if (const std::string why = test::unusable_tool(tool, package); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    for (auto* child : {&exporter, &twin})
      if (*child) (*child)->terminate(2s);
  }

  std::random_device rd;
  test::TempDir work, project, store;
  std::optional<platform::Child_Process> twin, exporter;
  std::string twin_output, exporter_output;
};

TEST_F(ConnectChain, AScrapeGivesEveryAnalogValueAndASetReachesTheDevice) {
  const std::string device_address = random_loopback(rd);
  const std::uint16_t bacnet_port = test::free_udp_port(device_address);
  test::Bacnet_Peer peer({.address = device_address, .port = bacnet_port, .instance = 1001, .objects = 50});
  ASSERT_BACNET_PEER(peer);
  const std::string device = device_address + ":" + std::to_string(bacnet_port);

  // The settings of a complete project (validate checks them too), on the device's port.
  test::write_file(project.path() / "ParGen.xml", plant_settings(bacnet_port));
  const fs::path ede = work.path() / "device.csv";
  const auto step = [&](const test::Args& args) {
    const auto r = test::run_cli(args);
    EXPECT_EQ(r.exit_code, 0) << args.front().text << "\n" << r.out << r.err;
    return r;
  };
  step(test::Args{"objects", device, "--ede", ede, "--local", "127.0.0.1:0", "--timeout", "2"});
  step(test::Args{"import-ede", ede, project.path(), "--address", device_address});
  const auto connected = step(test::Args{"connect", project.path(), "--scale", "10"});
  EXPECT_TRUE(contains(connected.out, "SNMP read rows added: 50")) << connected.out;
  step(test::Args{"validate", project.path()});
  const auto map = step(test::Args{"map", project.path(), "--json"});
  EXPECT_TRUE(contains(map.out, "\"conflicts\": []")) << map.out;
  EXPECT_TRUE(contains(map.out, "\"orphan_reads\": []")) << map.out;
  step(test::Args{"compile", project.path()});
  const fs::path yml = work.path() / "snmp.yml";
  const fs::path csv = work.path() / "points.csv";
  step(test::Args{"monitoring", project.path(), "--prometheus", yml, "--csv", csv, "--ede", ede, "--module", "gw48153",
                  "--exporter-layout", "0.21"});
  ASSERT_TRUE(fs::exists(yml));
  EXPECT_EQ(fs::status(yml).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  if (HasFailure()) return;

  const std::string twin_address = random_loopback(rd);
  const std::string snmp_port = std::to_string(20000 + rd() % 20000);
  auto child = platform::Child_Process::start(
      test::program_path("gw48153-sim").string(),
      {"--address", twin_address, "--port", "2007", "--store", store.str(), "--lifetime", "120", "--run", "--banks",
       (project.path() / "bin").string(), "--snmp-port", snmp_port, "--trap-port", std::to_string(20000 + rd() % 20000)},
      true);
  ASSERT_TRUE(child) << child.error();
  twin.emplace(std::move(*child));
  wait_for_output(*twin, twin_output, "SNMP agent on");

  const std::string exporter_at = random_loopback(rd) + ":" + std::to_string(20000 + rd() % 20000);
  ASSERT_NO_FATAL_FAILURE(start_snmp_exporter(yml, exporter_at, exporter, exporter_output));

  // The analog objects (types 0, 1, 2 of every nine) hold 9.5 + their index: with a scale of
  // 10 the exporter gives 95 + 10 x index once the twin has polled them.
  const char* kNames[] = {"ai", "ao", "av"};
  std::map<std::string, std::string> expected;
  for (int i = 0; i < 50; ++i)
    if (i % 9 < 3) expected[kNames[i % 9] + std::to_string(i / 9 + 1)] = std::to_string(95 + 10 * i);
  const std::string url = "http://" + exporter_at + "/snmp?target=" + twin_address + ":" + snmp_port + "&module=gw48153";
  std::map<std::string, std::string> got;
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  std::string body;
  while (std::chrono::steady_clock::now() < deadline) {
    body = scrape(url);
    got = metric_values(body);
    if (std::all_of(expected.begin(), expected.end(), [&](const auto& e) { return got[e.first] == e.second; })) break;
    std::this_thread::sleep_for(300ms);
  }
  for (const auto& [name, value] : expected) EXPECT_EQ(got[name], value) << name << "\n" << body;
  EXPECT_TRUE(contains(body, "# HELP ai1 BACnet Analog Input 1 at " + device_address)) << body;
  EXPECT_TRUE(contains(body, "unit degrees-celsius; raw value: the BACnet value x 10")) << body;

  // An SNMP set on the write object of AV_1 reaches the device as 23.5.
  const std::vector<std::string> oid = csv_line(test::read_file(csv), "av1Set");
  ASSERT_GE(oid.size(), 2u) << test::read_file(csv);
  const auto set = test::run_program(test::program_on_path("env"),
                                     test::Args{"MIBS=", "snmpset", "-v2c", "-c", "Private", "-t", "1", "-r", "1",
                                      twin_address + ":" + snmp_port, oid[1], "i", "235"},
                                     30s);
  ASSERT_EQ(set.exit_code, 0) << set.out << set.err;
  // The device's value changes: the twin writes 23.5 to it, reads it back with the read row
  // of AV_1, and the next scrapes give 235.
  std::string av1;
  const auto write_deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < write_deadline && av1 != "235") {
    av1 = metric_values(scrape(url))["av1"];
    if (av1 != "235") std::this_thread::sleep_for(300ms);
  }
  EXPECT_EQ(av1, "235");
}

}  // namespace
}  // namespace mosaicor
