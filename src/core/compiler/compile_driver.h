#pragma once
#include <cstdint>
#include <string>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/project/project_documents.h"
#include "core/project/project_files.h"

namespace mosaicor {

// Compiles the project in `project_folder` into state.Bank1 / state.Bank2 and returns the
// bank type (BACnet_Master_Type, passed through unchanged; 0 to 2 is what the update
// accepts). A document that cannot be read stops it with the reader's message.
Result<std::int32_t> Compile_Banks(Compile_State& state, const Project_Documents& docs);
Result<std::int32_t> Compile_Banks(Compile_State& state, const std::string& project_folder);

}  // namespace mosaicor
