#pragma once
#include <string>

#include "core/app/workspace_place.h"

namespace mosaicor::platform {

// The folder of the running executable, without a trailing separator.
std::string program_folder();

// True when this user may create files in the folder.
bool is_folder_writable(const std::string& folder);

// The user's own folder for this program's data (POSIX: $XDG_DATA_HOME/mosaicor, by default
// ~/.local/share/mosaicor; Windows: %APPDATA%\Mosaicor); empty when the system names none.
std::string user_data_folder();

// Where this run keeps its workspace: the core's rule (choose_workspace_place) asked with
// this system's answers. Every program that resolves MASTER, PROJECTS, LANGUAGE or
// Mosaicor.xml starts here.
Workspace_Place workspace_place();

}  // namespace mosaicor::platform
