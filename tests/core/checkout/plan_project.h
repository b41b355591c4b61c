#pragma once
// A small project for the checkout's core tests: every kind of chain and of row that meets nothing.
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace mosaicor::test {

// Read rows: a ×10 temperature, a binary value in a bit, one that no SNMP row reads; SNMP
// read rows: the two, one that nothing fills, one that a manager's set fills too; a set
// point from SNMP to the device at priority 8.
inline void write_plan_project(const std::filesystem::path& folder) {
  test::write_file(folder / "ParGen.xml",
                   "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>47808</BACnet_Master_Port>"
                   "<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
  const auto read = [](const char* type, int position, int nbyte, int start_bit, const char* conversion, const char* name) {
    return std::string("<row Enable='Y' IP_Address_Slave_ID='127.0.0.5' Object_Type='") + type +
           "' Instance='1' Property='Present Value (85)' NumByte='" + std::to_string(nbyte) +
           "' Enable_Destination='N' PollTime='200' MaxError='0' Position='" + std::to_string(position) +
           "' StartBit='" + std::to_string(start_bit) + "' ConvertFrom='" + conversion + "' Mnemonic='" + name + "'/>";
  };
  test::write_file(folder / "BACnet_Master_Access.xml",
                   "<BACnet_Master_Access><BACnet_Read>" + read("Analog Value", 10, 2, 0, "(Float to Int) * 10", "room") +
                       read("Binary Value", 30, 0, 2, "", "fan") + read("Analog Value", 50, 2, 0, "(Float to Int) * 10", "") +
                       "</BACnet_Read><BACnet_Write>"
                       "<row Enable='Y' IP_Address_Slave_ID='127.0.0.5' Object_Type='Analog Value' Data_Type='Real' "
                       "Instance='2' Property='Present Value (85)' Priority='8' NumByte='2' Enable_Destination='N' "
                       "OnChange='Y' OnTimer='N' PollTime='' MaxError='0' Position='20' StartBit='0' "
                       "ConvertFrom='(Int to Float) / 10' Mnemonic='set point'/></BACnet_Write></BACnet_Master_Access>");
  const auto snmp = [](int position, int bit, int bits, const char* name) {
    return "<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' Time='' "
           "Position='" + std::to_string(position) + "' Bit='" + std::to_string(bit) + "' NumBits='" +
           std::to_string(bits) + "' Description='" + name + "' IP_Address='' Conversion='None' Mnemonic=''/>";
  };
  test::write_file(folder / "SNMP_Trap.xml",
                   "<SNMP_Trap><SNMP_Trap_Read>" + snmp(10, 0, 16, "room") + snmp(30, 2, 1, "fan") + snmp(60, 0, 8, "none") +
                       snmp(20, 0, 16, "echo") +
                       "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable='Y' Community_Name='private' Type='Int' "
                       "Position='20' Bit='0' NumBits='16' Description='setpoint' Conversion='None' Mnemonic=''/>"
                       "</SNMP_Trap_Write></SNMP_Trap>");
}

}  // namespace mosaicor::test
