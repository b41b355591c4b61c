#pragma once
#include <string>
#include <vector>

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

// The system's folders for temporary files where a zip opened in place runs its programs
// (Windows: GetTempPath, as given and in its long form). POSIX: none (no file manager there
// runs a program from inside an archive through a temporary copy the program could tell).
std::vector<std::string> temporary_folders();

// Whether this run started inside one of them: the core's rule (inside_temporary_folder)
// with this system's answers.
bool started_from_temporary_folder();

}  // namespace mosaicor::platform
