/*
 * Writes the two XML files of a small project into a folder, so that tests of the update have
 * something real to compile. ParGen.xml holds the gateway's settings, and BACnet_Master_Access.xml
 * holds generated read rows and no write rows. The row count sets the size of the compiled bank2,
 * and the map type goes into the settings unchecked.
 */
#pragma once
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace mosaicor::test {

// A small BACnet/IP project with a device name, SNMP v2c and `bacnet_rows` enabled read
// rows (25 rows make bank2 1200 bytes: two blocks of the update protocol).
inline void write_update_project(const std::filesystem::path& folder, int bacnet_rows = 25,
                                 int map_type = 1) {
  write_file(folder / "ParGen.xml",
             "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type>"
             "<BACnet_Master_IP1>192</BACnet_Master_IP1><BACnet_Master_IP2>168</BACnet_Master_IP2>"
             "<BACnet_Master_IP3>0</BACnet_Master_IP3><BACnet_Master_IP4>10</BACnet_Master_IP4>"
             "<BACnet_Master_Port>47808</BACnet_Master_Port>"
             "<BACnet_Master_IP_Device_Name>Boiler room</BACnet_Master_IP_Device_Name>"
             "<SNMP_MapType>" + std::to_string(map_type) + "</SNMP_MapType>"
             "<SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen><!--SW_VERSION = 1.203-->");
  std::string rows;
  // Each row takes four bytes at 4 * i, so no two overlap: row 0 has bytes 0 to 3 and row 24 bytes
  // 96 to 99. The array ends at byte 1023, so 256 rows are the most that fit.
  for (int i = 0; i < bacnet_rows; ++i)
    rows += "<row Enable='Y' IP_Address_Slave_ID='192.168.0.15' Object_Type='Analog Input' "
            "Instance='" + std::to_string(i) + "' Property='Present Value (85)' NumByte='4' "
            "Enable_Destination='N' Destination_Network='' Destination_Length='' "
            "Destination_Address='' PollTime='1000' MaxError='0' Position='" +
            std::to_string(4 * i) + "' StartBit='0' ConvertFrom='None' Mnemonic='m'/>";
  write_file(folder / "BACnet_Master_Access.xml",
             "<BACnet_Master_Access><BACnet_Read>" + rows +
                 "</BACnet_Read><BACnet_Write></BACnet_Write></BACnet_Master_Access>");
}

}  // namespace mosaicor::test
