#pragma once
#include <string>

namespace mosaicor::gui {

// Asked at start when the program runs from a temporary folder (platform::
// started_from_temporary_folder: a zip opened in place): says so with the folder and asks
// whether to start here anyway; false (No) ends the program so the user extracts the zip.
// In English: a copy like that has no LANGUAGE folder.
bool start_in_temporary_folder_anyway(const std::string& program_folder);

}  // namespace mosaicor::gui
