// The twin reaches a device behind a BACnet router: its objects read through the router
// (`objects --device`), imported with the device's network and MAC, connected to SNMP rows
// and compiled; the twin polls those rows through the router (tests/peers bacnet_router.js)
// and serves their values over SNMP, and an SNMP set is written to the device through it.
#include "tests/sim/twin_fixture.h"
#include "tests/support/bacnet_peer.h"

namespace mosaicor {
namespace {

class TwinRouted : public TwinSnmp {
 protected:
  void SetUp() override {
    TwinSnmp::SetUp();
    if (IsSkipped()) return;
    if (!test::peers_installed()) GTEST_SKIP() << test::kPeersNotInstalled;
  }
};

TEST_F(TwinRouted, RowsOfADeviceBehindARouterArePolledAndWrittenThroughIt) {
  const std::string router_address = random_loopback(rd);
  const std::uint16_t bacnet_port = test::free_udp_port(router_address);
  test::Bacnet_Router_Peer router({.address = router_address, .port = bacnet_port, .count = 2, .instance = 6001,
                                   .objects = 9, .segment = "127.0.9"});
  ASSERT_BACNET_PEER(router);

  // A complete project's settings on the router's port; nothing in the tables yet.
  test::TempDir routed_project;
  const fs::path folder = routed_project.path();
  test::write_file(folder / "ParGen.xml", plant_settings(bacnet_port));
  const fs::path ede = work.path() / "device6002.csv";
  const auto step = [&](const test::Args& args) {
    const auto r = test::run_cli(args);
    EXPECT_EQ(r.exit_code, 0) << args.front().text << "\n" << r.out << r.err;
    return r;
  };
  step(test::Args{"objects", router_address + ":" + std::to_string(bacnet_port), "--device", "6002", "--ede", ede,
                  "--local", "127.0.0.1:0", "--timeout", "6"});
  step(test::Args{"import-ede", ede, folder, "--address", router_address, "--network", "5", "--mac", "0x02"});
  step(test::Args{"connect", folder, "--scale", "10"});
  compile(folder);
  if (HasFailure()) return;
  const auto dumped = step(test::Args{"dump", folder / "bin" / "bank1.bin", folder / "bin" / "bank2.bin"});
  EXPECT_TRUE(contains(dumped.out, "{\"enabled\": true, \"network\": 5, \"length\": 1, \"address\": [2, 0, 0, 0, 0, 0, 0, 0]}"))
      << dumped.out.substr(0, 1500);

  auto child = platform::Child_Process::start(
      program_path("gw48153-sim").string(),
      {"--address", address, "--port", "2007", "--store", store.str(), "--lifetime", "120", "--run", "--banks",
       (folder / "bin").string(), "--snmp-port", snmp_port, "--trap-port", trap_port},
      true);
  ASSERT_TRUE(child) << child.error();
  twin.emplace(std::move(*child));
  wait_for_output(*twin, twin_output, "SNMP agent on");

  // AI_1 and AV_1 of device 6002 hold 9.5 and 11.5: x 10 in the array.
  EXPECT_EQ(get_until("GATEWAY::ai1.0", "95\n", "Public", 15s), "95\n");
  EXPECT_EQ(get_until("GATEWAY::av1.0", "115\n", "Public", 15s), "115\n");
  // A set on AV_1's write row reaches the device through the router; its read row reads it back.
  const auto r = set(v2c("Private"), "GATEWAY::av1Set.0", "i", "235");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(get_until("GATEWAY::av1.0", "235\n", "Public", 15s), "235\n");
}

// A row routed to a network the router does not reach: the router's Reject-Message-To-Network
// fails the row with the router's reason (an answer time-out of 8 s would say "no answer").
TEST_F(TwinRouted, ARowToANetworkTheRouterRejectsFailsWithTheReason) {
  const std::string router_address = random_loopback(rd);
  const std::uint16_t bacnet_port = test::free_udp_port(router_address);
  test::Bacnet_Router_Peer router({.address = router_address, .port = bacnet_port, .count = 1, .instance = 6101,
                                   .segment = "127.0.10"});
  ASSERT_BACNET_PEER(router);
  const std::string port = std::to_string(bacnet_port);
  test::write_file(project.path() / "ParGen.xml",
                   "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>" + port +
                       "</BACnet_Master_Port><BACnet_Master_Dev_Instance>4711</BACnet_Master_Dev_Instance>"
                       "<BACnet_Master_TimeOut_Polling>8000</BACnet_Master_TimeOut_Polling>"
                       "<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
  test::write_file(project.path() / "BACnet_Master_Access.xml",
                   "<BACnet_Master_Access><BACnet_Read><row Enable='Y' IP_Address_Slave_ID='" + router_address +
                       "' Object_Type='Analog Value' Instance='1' Property='Present Value (85)' NumByte='2' "
                       "Enable_Destination='Y' Destination_Network='9' Destination_Length='1' Destination_Address='1' "
                       "PollTime='200' MaxError='0' Position='100' StartBit='0' ConvertFrom='None' Mnemonic=''/>"
                       "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
  test::write_file(project.path() / "SNMP_Trap.xml",
                   "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='public' Type='Int' On_Change='N' "
                   "On_Command='N' On_Timer='N' Time='' Position='100' Bit='0' NumBits='16' Description='rejected' "
                   "IP_Address='0.0.0.0' Conversion='None' Mnemonic=''/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  compile(project.path());
  start_twin();
  wait_for_output(*twin, twin_output,
                  "\"error\": \"the router at " + router_address + ":" + port +
                      " rejected the message to network 9 (");  // the status cuts it at 80 characters
}

}  // namespace
}  // namespace mosaicor
