// The twin of an MS/TP project with --serial: a master node on the trunk of
// tests/peers/mstp_trunk.py (written from the standard, not from the program's data link),
// polling a device there by MAC and serving the value over SNMP, and a device on the trunk
// itself: Who-Is and ReadProperty of its Device object answered.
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
  void write_mstp_project(const fs::path& folder) {
    test::write_file(folder / "ParGen.xml",
                     "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type>"
                     "<BACnet_Master_Ser_MAC_Address>10</BACnet_Master_Ser_MAC_Address>"
                     "<BACnet_Master_Ser_Baud>2</BACnet_Master_Ser_Baud>"
                     "<BACnet_Master_Ser_Max_Master>15</BACnet_Master_Ser_Max_Master>"
                     "<BACnet_Master_Ser_Max_Info_Frames>2</BACnet_Master_Ser_Max_Info_Frames>"
                     "<BACnet_Master_Ser_Dev_Instance>4712</BACnet_Master_Ser_Dev_Instance>"
                     "<BACnet_Master_Ser_Device_Name>twin</BACnet_Master_Ser_Device_Name>"
                     "<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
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

TEST_F(TwinMstp, PollsAndWritesATrunkDeviceByMacOverSnmpAndAnswersForItsDeviceObject) {
  test::Mstp_Trunk_Peer trunk({"--masters", "2", "--first-mac", "1", "--max-master", "15", "--ask", "10"});
  ASSERT_MSTP_TRUNK(trunk);
  write_mstp_project(project.path());
  compile(project.path());
  std::vector<std::string> args = twin_args();
  args.insert(args.end(), {"--serial", trunk.path()});
  auto child = platform::Child_Process::start(program_path("gw48153-sim").string(), args, true);
  ASSERT_TRUE(child) << child.error();
  twin.emplace(std::move(*child));
  wait_for_output(*twin, twin_output, "BACnet MS/TP master 4712 at MAC 10 on " + trunk.path());
  // Analog Input 1 of the trunk's device at MAC 2 is 21.5: 215 in the array.
  EXPECT_EQ(get_until("GATEWAY::room.0", "215\n", "public", 30s), "215\n") << twin_output;
  // The trunk's master at MAC 1 asked with a Who-Is and a ReadProperty of the wildcard Device.
  const auto heard = [&](const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      const std::vector<std::string>& lines = trunk.lines();
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
  };
  EXPECT_TRUE(heard("token-to 10")) << "the trunk's masters pass the token to the twin";
  EXPECT_TRUE(heard("i-am 4712 from 10"));
  std::string said;
  const bool named = heard("name-of 10 twin");
  for (const std::string& line : trunk.lines()) said += line + "\n";
  EXPECT_TRUE(named) << said;
  // A set reaches the device at MAC 2 through the array.
  ASSERT_EQ(set(v2c("private"), "GATEWAY::setpoint.0", "i", "235").exit_code, 0);
  EXPECT_TRUE(heard("write 2:2 property 85 value 23.5 priority 8"));
}

}  // namespace
}  // namespace mosaicor
