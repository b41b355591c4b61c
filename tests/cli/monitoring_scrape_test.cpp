// The monitoring files against Debian's prometheus-snmp-exporter and two gateway twins: one
// snmp.yml (0.21 layout) with the modules of two projects, both gateways scraped, and a
// String row of bytes that are no text (as a Large Analog Value's Double gives) scraped
// without an error. Every wait is bounded; everything stays on 127.0.0.0/8.
#include <gtest/gtest.h>

#include "tests/sim/twin_fixture.h"

namespace mosaicor {
namespace {

class MonitoringScrape : public TwinSnmp {
 protected:
  void SetUp() override {
    TwinSnmp::SetUp();
    if (IsSkipped()) return;
    for (const auto& [tool, package] : {std::pair{"prometheus-snmp-exporter", "prometheus-snmp-exporter"}, {"curl", "curl"}})
      if (const std::string why = test::unusable_tool(tool, package); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    for (auto* child : {&exporter, &second})
      if (*child) (*child)->terminate(2s);
    TwinSnmp::TearDown();
  }
  // The exporter's page and curl's status line: "HTTP 200" first, then the body.
  std::string scrape(const std::string& url) {
    const auto r = test::run_program(test::program_on_path("curl"),
                                     test::Args{"-sS", "--max-time", "5", "-w", "\nHTTP %{http_code}\n", url}, 10s);
    return r.out + r.err;
  }
  std::optional<platform::Child_Process> exporter, second;
  std::string exporter_output, second_output;
};

TEST_F(MonitoringScrape, TwoGatewaysInOneExporterAndBytesThatAreNoText) {
  std::string both;
  for (const char* module : {"north", "south"}) {
    const auto r = test::run_cli({"monitoring", project.path(), "--prometheus", "-", "--exporter-layout", "0.21",
                                  "--module", module});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    both += r.out;
  }
  // The same objects with the String row as a DisplayString: the fault this guards against.
  std::string shown = both.substr(0, both.find("\nsouth:\n") + 1);
  shown.replace(shown.find("north:"), 6, "shown:");
  shown.replace(shown.find("type: OctetString"), 17, "type: DisplayString");
  const fs::path yml = work.path() / "snmp.yml";
  test::write_file(yml, both + shown);

  start_twin();
  // The second gateway: the same banks on another address.
  const std::string second_address = random_loopback(rd);
  const std::string second_port = std::to_string(20000 + rd() % 20000);
  test::TempDir second_store;
  auto child = platform::Child_Process::start(
      program_path("gw48153-sim").string(),
      {"--address", second_address, "--port", "2007", "--store", second_store.str(), "--lifetime", "120", "--run",
       "--banks", (project.path() / "bin").string(), "--snmp-port", second_port, "--trap-port", trap_port},
      true);
  ASSERT_TRUE(child) << child.error();
  second.emplace(std::move(*child));
  wait_for_output(*second, second_output, "SNMP agent on");

  // Bytes no UTF-8 reader takes, in the String row (through the write row on its bytes).
  ASSERT_EQ(set(v2c("private"), "GATEWAY::name.0", "x", "FFFE8041").exit_code, 0);
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "-235").exit_code, 0);

  const std::string exporter_at = random_loopback(rd) + ":" + std::to_string(20000 + rd() % 20000);
  ASSERT_NO_FATAL_FAILURE(start_snmp_exporter(yml, exporter_at, exporter, exporter_output));

  const std::string base = "http://" + exporter_at + "/snmp?target=";
  const std::string north = scrape(base + agent() + "&module=north");
  EXPECT_TRUE(contains(north, "\nHTTP 200\n")) << north;
  EXPECT_TRUE(contains(north, "\necho -235\n")) << north;
  EXPECT_TRUE(contains(north, "label{label=\"0xFFFE8041\"} 1")) << north;
  EXPECT_TRUE(contains(scrape(base + agent() + "&module=shown"), "\nHTTP 500\n")) << "as DisplayString the scrape fails";
  const std::string south = scrape(base + second_address + ":" + second_port + "&module=south");
  EXPECT_TRUE(contains(south, "\nHTTP 200\n")) << south;
  EXPECT_TRUE(contains(south, "\necho 0\n")) << "the second gateway's own value\n" << south;
}

}  // namespace
}  // namespace mosaicor
