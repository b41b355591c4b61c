#pragma once
#include <string>

// The documents of a project folder and the folder of its banks: their names and the one
// way to get a document's path.
namespace mosaicor {

inline constexpr const char* kParGenFile = "ParGen.xml";
inline constexpr const char* kBACnetAccessFile = "BACnet_Master_Access.xml";
inline constexpr const char* kSNMPTrapFile = "SNMP_Trap.xml";
inline constexpr const char* kBankFolder = "bin";
// The bank files inside the bank folder (and wherever banks are stored or sent).
inline constexpr const char* kBank1File = "bank1.bin";
inline constexpr const char* kBank2File = "bank2.bin";

// The path of `name` in the project folder; empty while no folder is given, so nothing is
// read or written beside the program by mistake.
std::string document_path(const std::string& project_folder, const char* name);

}  // namespace mosaicor
