#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "compiler/compile_state.h"

namespace mosaicor {

// Names of the project documents and of the bank folder inside a project folder.
inline constexpr const char* kParGenFile = "ParGen.xml";
inline constexpr const char* kBACnetAccessFile = "BACnet_Master_Access.xml";
inline constexpr const char* kSNMPTrapFile = "SNMP_Trap.xml";
inline constexpr const char* kBankFolder = "bin";

// Compiles the project in `project_folder` into state.Bank1 / state.Bank2 and returns the
// bank type (BACnet_Master_Type, passed through unchanged; 0 to 2 is what the update
// accepts). A document that cannot be read stops it with the reader's message.
Result<std::int32_t> Compile_Banks(Compile_State& state, const std::string& project_folder);

}  // namespace mosaicor
