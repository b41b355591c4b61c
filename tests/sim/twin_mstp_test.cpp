// The twin of an MS/TP project with --serial: a master node on the trunk of
// tests/peers/mstp_trunk.py (written from the standard, not from the program's data link),
// polling a device there by MAC and serving the value over SNMP, and a device on the trunk
// itself: Who-Is and ReadProperty of its Device object answered. And the engineer's whole day
// on one trunk: discover, the object list as EDE, import, connect, compile, the twin.
#include <algorithm>

#include "tests/sim/twin_fixture.h"
#include "tests/support/mstp_peer.h"

namespace mosaicor {
namespace {

class TwinMstp : public TwinSnmp {
 protected:
  // The twin at MAC 10 (38400 baud, Max Master 15) reads Present_Value of Analog Input 1 of
  // the device at MAC 2 with "(Float to Int) * 10" into bytes 10-11, served by an Int row; an
  // SNMP set of bytes 20-21 written to its Analog Value 2 with "(Int to Float) / 10" at priority 8.
  static void write_mstp_settings(const fs::path& folder) {
    test::write_file(folder / "ParGen.xml",
                     "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type>"
                     "<BACnet_Master_Ser_MAC_Address>10</BACnet_Master_Ser_MAC_Address>"
                     "<BACnet_Master_Ser_Baud>2</BACnet_Master_Ser_Baud>"
                     "<BACnet_Master_Ser_Max_Master>15</BACnet_Master_Ser_Max_Master>"
                     "<BACnet_Master_Ser_Max_Info_Frames>2</BACnet_Master_Ser_Max_Info_Frames>"
                     "<BACnet_Master_Ser_Dev_Instance>4712</BACnet_Master_Ser_Dev_Instance>"
                     "<BACnet_Master_Ser_Device_Name>twin</BACnet_Master_Ser_Device_Name>"
                     "<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
  }
  // The twin on the banks of `folder` as the master at MAC 10 of `trunk`.
  void start_mstp_twin(const fs::path& folder, const test::Mstp_Trunk_Peer& trunk) {
    std::vector<std::string> args = twin_args();
    *(std::find(args.begin(), args.end(), "--banks") + 1) = (folder / "bin").string();
    args.insert(args.end(), {"--serial", trunk.path()});
    auto child = platform::Child_Process::start(program_path("gw48153-sim").string(), args, true);
    ASSERT_TRUE(child) << child.error();
    twin.emplace(std::move(*child));
    wait_for_output(*twin, twin_output, "BACnet MS/TP master 4712 at MAC 10 on " + trunk.path());
  }
  void write_mstp_project(const fs::path& folder) {
    write_mstp_settings(folder);
    test::write_file(folder / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>"
                     "<row Enable='Y' IP_Address_Slave_ID='2' Object_Type='Analog Input' Instance='1' "
                     "Property='Present Value (85)' NumByte='2' Enable_Destination='N' PollTime='200' MaxError='0' "
                     "Position='10' StartBit='0' ConvertFrom='(Float to Int) * 10' Mnemonic='room'/>"
                     "</BACnet_Read><BACnet_Write>"
                     "<row Enable='Y' IP_Address_Slave_ID='2' Object_Type='Analog Value' Data_Type='Real' Instance='2' "
                     "Property='Present Value (85)' Priority='8' NumByte='2' Enable_Destination='N' OnChange='Y' "
                     "OnTimer='N' PollTime='' MaxError='0' Position='20' StartBit='0' ConvertFrom='(Int to Float) / 10' "
                     "Mnemonic='set point'/>"
                     "</BACnet_Write></BACnet_Master_Access>");
    test::write_file(folder / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='public' Type='Int' On_Change='N' "
                     "On_Command='N' On_Timer='N' Time='' Position='10' Bit='0' NumBits='16' Description='room' "
                     "IP_Address='" + trap_address + "' Conversion='None' Mnemonic=''/></SNMP_Trap_Read>"
                     "<SNMP_Trap_Write><row Enable='Y' Community_Name='private' Type='Int' Position='20' Bit='0' "
                     "NumBits='16' Description='setpoint' Conversion='None' Mnemonic=''/></SNMP_Trap_Write></SNMP_Trap>");
  }
};

// The trunk's lines up to `limit` until one is `line`.
bool heard(test::Mstp_Trunk_Peer& trunk, const std::string& line, std::chrono::seconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::vector<std::string>& lines = trunk.lines();
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
}

TEST_F(TwinMstp, PollsAndWritesATrunkDeviceByMacOverSnmpAndAnswersForItsDeviceObject) {
  test::Mstp_Trunk_Peer trunk({"--masters", "2", "--first-mac", "1", "--max-master", "15", "--ask", "10"});
  ASSERT_MSTP_TRUNK(trunk);
  write_mstp_project(project.path());
  compile(project.path());
  ASSERT_NO_FATAL_FAILURE(start_mstp_twin(project.path(), trunk));
  // Analog Input 1 of the trunk's device at MAC 2 is 21.5: 215 in the array.
  EXPECT_EQ(get_until("GATEWAY::room.0", "215\n", "public", 30s), "215\n") << twin_output;
  // The trunk's master at MAC 1 asked with a Who-Is and a ReadProperty of the wildcard Device.
  EXPECT_TRUE(heard(trunk, "token-to 10")) << "the trunk's masters pass the token to the twin";
  EXPECT_TRUE(heard(trunk, "i-am 4712 from 10"));
  std::string said;
  const bool named = heard(trunk, "name-of 10 twin");
  for (const std::string& line : trunk.lines()) said += line + "\n";
  EXPECT_TRUE(named) << said;
  // A set reaches the device at MAC 2 through the array.
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "235").exit_code, 0);
  EXPECT_TRUE(heard(trunk, "write 2:2 property 85 value 23.5 priority 8"));
}

TEST_F(TwinMstp, FromDiscoveryOfATrunkToAnSnmpSetOnItsDevice) {
  test::Mstp_Trunk_Peer trunk({"--masters", "3", "--first-mac", "1", "--max-master", "15", "--objects", "2",
                               "--outputs", "1"});
  ASSERT_MSTP_TRUNK(trunk);
  const test::Args on_trunk{"--mstp", trunk.path(), "--baud", "38400", "--max-master", "15", "--join-timeout", "20"};
  const auto cli = [&](test::Args args, test::Args more = {}) {
    args.insert(args.end(), more.begin(), more.end());
    return test::run_cli(args, 90s);
  };
  const test::Program_Run found = cli({"discover", "--mac", "10"}, on_trunk);
  ASSERT_EQ(found.exit_code, 0) << found.err;
  for (int mac = 1; mac <= 3; ++mac)
    EXPECT_TRUE(contains(found.out, "MAC " + std::to_string(mac) + "  device " + std::to_string(2000 + mac)))
        << found.out;

  const fs::path ede = work.path() / "device-2002.csv";
  const test::Program_Run objects = cli({"objects", "--own-mac", "10", "--mac-of-device", "2", "--ede", ede}, on_trunk);
  ASSERT_EQ(objects.exit_code, 0) << objects.err;

  test::TempDir site;
  write_mstp_settings(site.path());
  const test::Program_Run imported = cli({"import-ede", ede, site.path(), "--address", "2", "--free-bytes"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_TRUE(contains(imported.out, "read rows added: 3")) << imported.out;   // AI-1, AI-2, AV-1
  EXPECT_TRUE(contains(imported.out, "write rows added: 1")) << imported.out;  // AV-1, commandable
  const std::string rows = test::read_file(site.path() / "BACnet_Master_Access.xml");
  EXPECT_TRUE(contains(rows, "IP_Address_Slave_ID=\"2\" Object_Type=\"Analog Value\" Data_Type=\"Real\"")) << rows;
  const test::Program_Run connected = cli({"connect", site.path()});
  ASSERT_EQ(connected.exit_code, 0) << connected.err;
  compile(site.path());

  ASSERT_NO_FATAL_FAILURE(start_mstp_twin(site.path(), trunk));
  // connect named the SNMP rows after the objects: ai1 reads AI-1 (21.5 on the device, rounded as
  // the row converts to Int), av1 reads AV-1 (51.0), av1Set writes AV-1.
  EXPECT_EQ(get_until("GATEWAY::av1.0", "51\n", "Public", 30s), "51\n") << twin_output;
  EXPECT_EQ(get(v2c("Public"), "GATEWAY::ai1.0").out, "22\n") << twin_output;
  const test::Program_Run set_point = set(v2c("Private"), "GATEWAY::av1Set.0", "i", "60");
  ASSERT_EQ(set_point.exit_code, 0) << set_point.err;
  EXPECT_TRUE(heard(trunk, "write 2:1 property 85 value 60 priority 16")) << twin_output;
  // The device keeps what was written; the twin's next poll brings it back up to SNMP.
  EXPECT_EQ(get_until("GATEWAY::av1.0", "60\n", "Public", 10s), "60\n") << twin_output;
}

}  // namespace
}  // namespace mosaicor
