/*
 * Builds the three XML files of one project as text and writes them into a folder. The row
 * functions turn their arguments into single table rows, and write_plant_project joins these into
 * the BACnet and SNMP tables next to the settings from plant_par_gen. Rows of the two tables
 * belong together through nothing but Position and bit, so a number changed in one table has to be
 * changed in the other. Texts go into the XML as they are; a caller escapes them first where
 * needed.
 */
#pragma once
// A plant room project for the as-built report: BACnet/IP, dynamic map, SNMPv3 with both
// pass phrases, BACnet and SNMP rows that meet both ways, a BACnet row feeding another,
// an orphan read, an unused write, a disabled SNMP row before a numbered one, and a
// mnemonic full of HTML. `extra_points` adds that many BACnet-to-SNMP pairs further up the
// array, enough to fill several printed pages.
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace mosaicor::test {

// Both phrases are put into ParGen.xml unescaped, so they must not contain "<" or "&".
inline constexpr const char* kPlantAuthPass = "Auth0rity!Key";
inline constexpr const char* kPlantPrivPass = "Pr1vacy#Phrase";
// This is the raw text. The project file holds its escaped form, Copy &lt;to&gt; &quot;roof&quot;
// &amp; co.
inline constexpr const char* kPlantHtmlMnemonic = "Copy <to> \"roof\" & co";

inline std::string plant_par_gen() {
  const std::pair<const char*, std::string> keys[] = {
      {"BACnet_Master_Type", "0"},
      {"BACnet_Master_IP1", "192"}, {"BACnet_Master_IP2", "168"}, {"BACnet_Master_IP3", "10"}, {"BACnet_Master_IP4", "2"},
      {"BACnet_Master_SM1", "255"}, {"BACnet_Master_SM2", "255"}, {"BACnet_Master_SM3", "255"}, {"BACnet_Master_SM4", "0"},
      {"BACnet_Master_EN_GAT", "1"},
      {"BACnet_Master_GAT1", "192"}, {"BACnet_Master_GAT2", "168"}, {"BACnet_Master_GAT3", "10"}, {"BACnet_Master_GAT4", "1"},
      {"BACnet_Master_Port", "47808"},
      {"BACnet_Master_IP_Device_Name", "plantroom"},
      {"BACnet_Master_Dev_Instance", "4711"},
      {"BACnet_Master_TimeOut_Polling", "3000"},
      {"SNMP_IP1", "192"}, {"SNMP_IP2", "168"}, {"SNMP_IP3", "20"}, {"SNMP_IP4", "2"},
      {"SNMP_SM1", "255"}, {"SNMP_SM2", "255"}, {"SNMP_SM3", "255"}, {"SNMP_SM4", "0"},
      {"SNMP_GAT1", "192"}, {"SNMP_GAT2", "168"}, {"SNMP_GAT3", "20"}, {"SNMP_GAT4", "1"},
      {"SNMP_EN_GAT", "0"},
      {"SNMP_Name_of_Station", "plantgw"},
      {"SNMP_Contact", "Site team"},
      {"SNMP_Location", "Plant room B2"},
      {"SNMP_MapType", "1"},
      {"SNMP_VERSION1", "0"}, {"SNMP_VERSION2", "0"}, {"SNMP_VERSION3", "1"},
      {"SNMP_VER3_USER", "nms"},
      {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
      {"SNMP_VER3_AUTHORITY", kPlantAuthPass},
      {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
      {"SNMP_VER3_PRIVACY", kPlantPrivPass},
      {"SNMP_VER3_PRIVACY_MODE", "AES"},
      {"SNMP_VER3_PRIVACY_HEX", "0"},
  };
  std::string xml = "<Par_Gen>";
  for (const auto& [k, v] : keys) xml += std::string("<") + k + ">" + v + "</" + k + ">";
  // The version comment has to follow the root: in front of it, it would be taken for the root and
  // hide the keys.
  return xml + "</Par_Gen><!--SW_VERSION = 1.203-->";
}

// mnemonic must already be escaped for an attribute. The callers here pass 0 bytes for binary
// objects, which are placed by position and bit, and 2 or 4 bytes for analog ones.
inline std::string bacnet_read_row(const std::string& device, const std::string& type, int instance, int bytes,
                                   int position, int bit, const std::string& mnemonic, const char* enable = "Y") {
  // The leading std::string is needed because the literal and enable are both character pointers,
  // which + can't join.
  return std::string("<row Enable=\"") + enable + "\" IP_Address_Slave_ID=\"" + device + "\" Object_Type=\"" + type +
         "\" Instance=\"" + std::to_string(instance) + "\" Property=\"Present Value (85)\" NumByte=\"" +
         std::to_string(bytes) + "\" Enable_Destination=\"N\" Destination_Network=\"\" Destination_Length=\"\" "
         "Destination_Address=\"\" PollTime=\"2000\" MaxError=\"3\" Position=\"" + std::to_string(position) +
         "\" StartBit=\"" + std::to_string(bit) + "\" ConvertFrom=\"None\" Mnemonic=\"" + mnemonic + "\"/>";
}

// on_timer changes the OnTimer flag alone; PollTime is written as 60000 in either case. These rows
// are enabled in every case, unlike the read rows, which can be switched off.
inline std::string bacnet_write_row(const std::string& device, const std::string& type, const std::string& data_type,
                                    int instance, int bytes, int position, int bit, bool on_timer,
                                    const std::string& mnemonic) {
  return "<row Enable=\"Y\" IP_Address_Slave_ID=\"" + device + "\" Object_Type=\"" + type + "\" Data_Type=\"" +
         data_type + "\" Instance=\"" + std::to_string(instance) + "\" Property=\"Present Value (85)\" Priority=\"8\" "
         "NumByte=\"" + std::to_string(bytes) + "\" Enable_Destination=\"N\" Destination_Network=\"\" "
         "Destination_Length=\"\" Destination_Address=\"\" OnChange=\"Y\" OnTimer=\"" + (on_timer ? "Y" : "N") +
         "\" PollTime=\"60000\" MaxError=\"3\" Position=\"" + std::to_string(position) + "\" StartBit=\"" +
         std::to_string(bit) + "\" ConvertFrom=\"None\" Mnemonic=\"" + mnemonic + "\"/>";
}

// The length is given in bits here and in bytes in the BACnet rows, so a 4-byte BACnet value needs
// bits = 32 at the same position.
inline std::string snmp_read_row(const std::string& description, int position, int bit, int bits,
                                 const std::string& conversion, const char* enable = "Y") {
  return std::string("<row Enable=\"") + enable + "\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" "
         "On_Command=\"N\" On_Timer=\"Y\" Time=\"60000\" Position=\"" + std::to_string(position) + "\" Bit=\"" +
         std::to_string(bit) + "\" NumBits=\"" + std::to_string(bits) + "\" Description=\"" + description +
         "\" IP_Address=\"192.168.20.50\" Conversion=\"" + conversion + "\" Mnemonic=\"\"/>";
}

// Write rows leave out the trap attributes of the read rows: the On_ flags, Time and IP_Address.
inline std::string snmp_write_row(const std::string& description, int position, int bit, int bits,
                                  const std::string& conversion) {
  return "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"Int\" Position=\"" + std::to_string(position) +
         "\" Bit=\"" + std::to_string(bit) + "\" NumBits=\"" + std::to_string(bits) + "\" Description=\"" +
         description + "\" Conversion=\"" + conversion + "\" Mnemonic=\"\"/>";
}

// Escapes a text for an XML attribute value.
inline std::string xml_attribute(const std::string& text) {
  std::string out;
  // One pass over the source text means that the "&" of an added entity isn't escaped again. The
  // apostrophe can stay as it is, since the rows put their values in double quotes.
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

inline void write_plant_project(const std::filesystem::path& dir, int extra_points = 0) {
  // The folder has to exist before the first file is written; one that is already there is no
  // error.
  std::filesystem::create_directories(dir);
  write_file(dir / "ParGen.xml", plant_par_gen());

  // The fixed rows take bytes 0 to 3 and 4 to 7, bits 0 and 1 of byte 8, and bytes 12 to 15, 40 to
  // 43 and, disabled, 100 to 103. No other row uses bytes 40 to 43.
  std::string read = bacnet_read_row("192.168.10.21", "Analog Input", 1, 4, 0, 0, "Boiler flow temperature") +
                     bacnet_read_row("192.168.10.21", "Analog Input", 2, 4, 4, 0, "Boiler return temperature") +
                     bacnet_read_row("192.168.10.22", "Binary Input", 3, 0, 8, 0, "Pump P1 running") +
                     bacnet_read_row("192.168.10.22", "Binary Input", 4, 0, 8, 1, "Pump P2 running") +
                     bacnet_read_row("192.168.10.22", "Analog Input", 5, 4, 100, 0, "Old sensor", "N") +
                     bacnet_read_row("192.168.10.25", "Analog Value", 7, 4, 12, 0, "Outdoor temperature") +
                     bacnet_read_row("192.168.10.25", "Analog Input", 9, 4, 40, 0, "Spare sensor");
  // boilerFlow and boilerReturn cover the two 4-byte temperatures, and pumpsRunning takes both
  // pump bits of byte 8 in one row. heatMeter covers bytes 30 and 31, which no BACnet row touches.
  // The disabled row has to stay second, so that enabled rows follow it.
  std::string snmp_read = snmp_read_row("boilerFlow", 0, 0, 32, "Float * 10") +
                          snmp_read_row("spare", 60, 0, 8, "None", "N") +
                          snmp_read_row("boilerReturn", 4, 0, 32, "Float * 10") +
                          snmp_read_row("pumpsRunning", 8, 0, 2, "None") +
                          snmp_read_row("heatMeter", 30, 0, 16, "None");
  for (int i = 0; i < extra_points; ++i) {
    // Two bytes per point match the 16 bits of its SNMP row: i = 3 gives bytes 206 and 207.
    // Starting at 200 keeps clear of the fixed rows, which end at byte 103.
    const int position = 200 + 2 * i;
    // The last part of the address runs from 10 to 209 and then starts again, so it stays valid
    // for large counts. At i = 200 the address is that of i = 0, but instance 300 instead of 100
    // keeps the objects apart.
    read += bacnet_read_row("192.168.11." + std::to_string(i % 200 + 10), "Analog Input", 100 + i, 2, position, 0,
                            "Zone " + std::to_string(i) + " temperature");
    snmp_read += snmp_read_row("zone" + std::to_string(i), position, 0, 16, "Float * 10");
  }
  // The first two write rows meet the SNMP write rows at bytes 20 and 24. The third takes bytes 12
  // to 15, which the outdoor temperature fills, so it joins two BACnet rows. Its mnemonic is
  // escaped first, because its quotes would otherwise end the attribute.
  write_file(dir / "BACnet_Master_Access.xml",
             "<BACnet_Master_Access><BACnet_Read>" + read + "</BACnet_Read><BACnet_Write>" +
                 bacnet_write_row("192.168.10.23", "Analog Output", "Real", 1, 4, 20, 0, false, "Boiler setpoint") +
                 bacnet_write_row("192.168.10.23", "Binary Output", "Enumerated", 2, 0, 24, 0, true, "Pump P1 command") +
                 bacnet_write_row("192.168.10.24", "Analog Value", "Real", 7, 4, 12, 0, false,
                                  xml_attribute(kPlantHtmlMnemonic)) +
                 "</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.203-->");
  write_file(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + snmp_read + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                        snmp_write_row("boilerSetpoint", 20, 0, 32, "Float * 10") +
                                        snmp_write_row("pump1Command", 24, 0, 1, "None") +
                                        "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.203-->");
}

}  // namespace mosaicor::test
