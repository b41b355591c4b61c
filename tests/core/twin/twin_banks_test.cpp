// The twin reads the banks back into the rows it runs, after the gateway's checks.
#include <gtest/gtest.h>

#include <memory>

#include "core/compiler/compile_driver.h"
#include "core/twin/twin_banks.h"
#include "tests/support/test_support.h"

namespace mosaicor::twin {
namespace {

TEST(TwinBanks, ACompiledProjectReadsBackIntoItsRowsAndSettings) {
  test::TempDir dir;
  // The four IP parts are separate elements that come back as one address, and numbers such as the
  // port and device instance are text here but integers in the settings.
  test::write_file(dir.path() / "ParGen.xml",
                   "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type>"
                   "<BACnet_Master_IP1>127</BACnet_Master_IP1><BACnet_Master_IP2>0</BACnet_Master_IP2>"
                   "<BACnet_Master_IP3>0</BACnet_Master_IP3><BACnet_Master_IP4>9</BACnet_Master_IP4>"
                   "<BACnet_Master_Port>47809</BACnet_Master_Port><BACnet_Master_Dev_Instance>4711</BACnet_Master_Dev_Instance>"
                   "<BACnet_Master_IP_Device_Name>boiler</BACnet_Master_IP_Device_Name>"
                   "<BACnet_Master_TimeOut_Polling>250</BACnet_Master_TimeOut_Polling>"
                   "<SNMP_Name_of_Station>twin</SNMP_Name_of_Station><SNMP_VERSION3>1</SNMP_VERSION3>"
                   "<SNMP_VER3_USER>eng</SNMP_VER3_USER><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                   "<SNMP_VER3_AUTHORITY>authpass1</SNMP_VER3_AUTHORITY><SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
                   "<SNMP_VER3_PRIVACY>privpass1</SNMP_VER3_PRIVACY><SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"
                   "</Par_Gen>");
  // The read row's conversion is a text in the project and a number in the record: "(Float to Int)
  // * 10" is expected back as Conversion 2. The write row names none.
  test::write_file(dir.path() / "BACnet_Master_Access.xml",
                   "<BACnet_Master_Access><BACnet_Read>"
                   "<row Enable='Y' IP_Address_Slave_ID='127.0.0.5' Object_Type='Analog Value' Instance='3' "
                   "Property='Present Value (85)' NumByte='2' Position='10' ConvertFrom='(Float to Int) * 10'/>"
                   "</BACnet_Read><BACnet_Write>"
                   "<row Enable='Y' IP_Address_Slave_ID='127.0.0.5' Object_Type='Analog Value' Data_Type='Real' "
                   "Instance='4' Property='Present Value (85)' Priority='8' NumByte='2' OnChange='Y' Position='20'/>"
                   "</BACnet_Write></BACnet_Master_Access>");
  // The disabled write row is placed before the enabled one on purpose of the index check below:
  // if it were compiled, it would take index 0.
  test::write_file(dir.path() / "SNMP_Trap.xml",
                   "<SNMP_Trap><SNMP_Trap_Read>"
                   "<row Enable='Y' Community_Name='public' Type='Int' Position='10' Bit='0' NumBits='16' Description='temp'/>"
                   "</SNMP_Trap_Read><SNMP_Trap_Write>"
                   "<row Enable='N' Community_Name='private' Type='Int' Position='20' NumBits='16' Description='off'/>"
                   "<row Enable='Y' Community_Name='private' Type='Int' Position='20' NumBits='16' Description='set'/>"
                   "</SNMP_Trap_Write></SNMP_Trap>");
  auto state = std::make_unique<Compile_State>();
  ASSERT_TRUE(Compile_Banks(*state, dir.str()));
  // Only the counted length of each bank is taken. Bytes behind it are not part of the bank, and
  // read_twin_banks refuses a bank whose size disagrees with its contents.
  const std::string bank1(state->Bank1.begin(), state->Bank1.begin() + state->Bank1_Length);
  const std::string bank2(state->Bank2.begin(), state->Bank2.begin() + state->Bank2_Length);

  Result<Twin_Banks> banks = read_twin_banks(bank1, bank2);
  ASSERT_TRUE(banks) << banks.error();
  const Twin_Settings& s = banks->settings;
  // BACnet_Master_Type 0 is expected to select the IP side, which is also what makes the address
  // and port above apply.
  EXPECT_EQ(s.bacnet, BACnet_Side::IP);
  EXPECT_EQ(s.bacnet_ip, (Ipv4Bytes{127, 0, 0, 9}));
  EXPECT_EQ(s.bacnet_port, 47809);
  EXPECT_EQ(s.device_instance, 4711u);
  EXPECT_EQ(s.device_name, "boiler");
  EXPECT_EQ(s.polling_timeout_ms, 250u);
  EXPECT_EQ(s.system_name, "twin");
  // The user name and both pass phrases must come back exactly, with no padding from their fields
  // left at the end.
  EXPECT_EQ(s.v3_user, "eng");
  EXPECT_EQ(s.v3_auth_pass, "authpass1");
  EXPECT_EQ(s.v3_privacy, "privpass1");

  ASSERT_EQ(banks->bacnet_reads.size(), 1u);
  ASSERT_EQ(banks->bacnet_writes.size(), 1u);
  EXPECT_EQ(banks->bacnet_reads[0].Conversion, 2);
  EXPECT_EQ(banks->bacnet_writes[0].Priority, 8);
  ASSERT_EQ(banks->snmp_reads.size(), 1u);
  ASSERT_EQ(banks->snmp_writes.size(), 1u);
  // One write row is left of two, and it is "set": the disabled row leaves no gap, so an index
  // counts compiled rows and not rows of the XML.
  EXPECT_EQ(field_text(banks->snmp_writes[0].Description), "set");

  // The 48 zero bytes have the size of one more record. Zeros are refused like other content
  // because the size has to match the row counts.
  EXPECT_FALSE(read_twin_banks(bank1, bank2 + std::string(48, '\0'))) << "bank2 holds a record more than counted";
  // Without its first byte bank1 is one byte short and every field has moved, so it must be
  // refused and not read at wrong offsets.
  EXPECT_FALSE(read_twin_banks(bank1.substr(1), bank2));
}

}  // namespace
}  // namespace mosaicor::twin
