#pragma once
#include <string>

#include "common/result.h"
#include "compiler/compile_state.h"

namespace mosaicor {

// The bank files inside the bin folder.
inline constexpr const char* kBank1File = "bank1.bin";
inline constexpr const char* kBank2File = "bank2.bin";

// Writes bin/bank1.bin and bin/bank2.bin of the last compilation into the project folder,
// creating the bin folder when it is missing. Each file is replaced in one piece and is
// readable by its owner only (bank1 holds the SNMPv3 pass phrases). Stops at the first file
// that cannot be written and returns the file system's message; the update must not go on.
Status Write_Banks(const Compile_State& state, const std::string& project_folder);

// The bin folder of a project.
std::string Bank_Folder(const std::string& project_folder);

}  // namespace mosaicor
