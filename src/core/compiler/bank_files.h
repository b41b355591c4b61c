#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/project/project_files.h"

namespace mosaicor {

// Writes bin/bank1.bin and bin/bank2.bin of the last compilation into the project folder,
// creating the bin folder when it is missing. The pair is replaced as one (both new files
// written and synced before either takes its place; a failure in between puts the old one
// back), each readable by its owner only (bank1 holds the SNMPv3 pass phrases). A failure
// returns the file system's message and leaves the old pair; the update must not go on.
Status Write_Banks(const Compile_State& state, const std::string& project_folder);

// What "Update Device" does before the device is asked: Compile_Banks, Write_Banks, and
// the bank type checked (0 to 2 is what the update accepts); all of it under the project's
// lock (project/document_saving.h).
struct Written_Banks {
  std::optional<std::int32_t> bank_type;  // set once the project compiled
  bool written = false;                   // both banks are written
  // Failure: the message to show, and nothing may go on to the device: a document that
  // cannot be read (nothing written), a bank that cannot be written, or text 44 for a
  // bank type outside 0 to 2 (the banks are written all the same).
  Status status;
  bool bank_type_refused() const { return written && (*bank_type < 0 || *bank_type > 2); }
};
Written_Banks Compile_And_Write_Banks(const std::string& project_folder);

// The bin folder of a project.
std::string Bank_Folder(const std::string& project_folder);

}  // namespace mosaicor
