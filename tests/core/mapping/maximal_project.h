/*
 * Builds the BACnet and SNMP mapping documents as strings and writes them, with a small parameter
 * document, into a temporary folder that a benchmark can load. Row values come from the loop index
 * alone, so each run gets the same text. MaximalProject calls both builders in its constructor and
 * deletes the folder in its destructor, so the object must outlive whatever still reads from dir.
 */
#pragma once
// A maximal project for the byte map benchmarks: 512 + 512 enabled BACnet rows (the
// compiler's 1,024 records) and 256 + 256 enabled SNMP rows, packed so closely that rows
// overlap all over the array (the costly case: many ranges, conflicts and orphan reads).
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace mosaicor::test {

inline std::string maximal_bacnet_document() {
  auto row = [](int i, int position, const char* kind) {
    return "<row Enable=\"Y\" IP_Address_Slave_ID=\"192.168.1." + std::to_string(i % 250 + 1) +
           "\" Object_Type=\"Analog Value\" Data_Type=\"Real\" Instance=\"" + std::to_string(i) +
           "\" Property=\"Present Value (85)\" Priority=\"8\" NumByte=\"" + std::to_string(i % 5) +
           "\" Enable_Destination=\"N\" Destination_Network=\"\" Destination_Length=\"\" Destination_Address=\"\" "
           "OnChange=\"Y\" OnTimer=\"Y\" PollTime=\"1000\" MaxError=\"0\" Position=\"" + std::to_string(position) +
           "\" StartBit=\"" + std::to_string(i % 8) + "\" ConvertFrom=\"None\" Mnemonic=\"" + kind + " point " +
           std::to_string(i) + "\"/>";
  };
  std::string xml = "<BACnet_Master_Access><BACnet_Read>";
  // Read rows start on the even bytes 0 to 1022 and write rows on the odd bytes 1 to 1023. NumByte
  // runs from 0 to 4, so read row 4 starts at byte 8 with 4 bytes and reaches past the start of
  // row 5 at byte 10.
  for (int i = 0; i < 512; ++i) xml += row(i, i * 2 % 1024, "Input");
  xml += "</BACnet_Read><BACnet_Write>";
  for (int i = 0; i < 512; ++i) xml += row(i, (i * 2 + 1) % 1024, "Output");
  return xml + "</BACnet_Write></BACnet_Master_Access>";
}

inline std::string maximal_snmp_document() {
  std::string xml = "<SNMP_Trap><SNMP_Trap_Read>";
  // Starts are 4 bytes apart but Bit and NumBits vary. Row 31 starts at byte 125, bit 7, with 32
  // bits, so it runs into byte 129, where row 32 starts.
  for (int i = 0; i < 256; ++i)
    xml += "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"Y\" "
           "Time=\"5000\" Position=\"" + std::to_string(i * 4 + 1) + "\" Bit=\"" + std::to_string(i % 8) +
           "\" NumBits=\"" + std::to_string(i % 32 + 1) + "\" Description=\"in" + std::to_string(i) +
           "\" IP_Address=\"192.168.1.125\" Conversion=\"None\" Mnemonic=\"note\"/>";
  xml += "</SNMP_Trap_Read><SNMP_Trap_Write>";
  for (int i = 0; i < 256; ++i)
    xml += "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"String\" Position=\"" + std::to_string(i * 4) +
           "\" Bit=\"0\" NumBits=\"" + std::to_string(i % 4 + 1) + "\" Description=\"out" + std::to_string(i) +
           "\" Conversion=\"None\" Mnemonic=\"note\"/>";
  return xml + "</SNMP_Trap_Write></SNMP_Trap>";
}

// The maximal project in a folder of its own (BACnet/IP), removed at the end.
struct MaximalProject {
  // The process id keeps parallel runs apart. Objects alive together in one process need different
  // tags, or they would share a folder and the first one destroyed would delete it.
  explicit MaximalProject(const std::string& tag)
      : dir(std::filesystem::temp_directory_path() / ("mosaicor-" + tag + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
    // Each stream is a temporary, closed at the end of its statement, so the files are flushed
    // before the constructor returns.
    std::ofstream(dir / "ParGen.xml", std::ios::binary) << "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type></ParGen>";
    std::ofstream(dir / "BACnet_Master_Access.xml", std::ios::binary) << maximal_bacnet_document();
    std::ofstream(dir / "SNMP_Trap.xml", std::ios::binary) << maximal_snmp_document();
  }
  ~MaximalProject() {
    // With an error code, a failed removal is not thrown out of the destructor; the folder just
    // stays behind.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

}  // namespace mosaicor::test
