#pragma once
#include <string>

namespace mosaicor {

// Where a run keeps its workspace. The programs stay in the program folder (the updater is
// started from there); MASTER, PROJECTS, LANGUAGE and Mosaicor.xml live in the data folder.
// Portable layout: both are the same folder. Per-user layout (an installed program whose
// folder belongs to the system): the data folder is the user's own.
struct Workspace_Place {
  std::string program_folder;
  std::string data_folder;

  static Workspace_Place portable(const std::string& program_folder) { return {program_folder, program_folder}; }
  bool per_user() const { return data_folder != program_folder; }
};

// A package puts this file into the program folder: the program then uses the per-user
// layout even where the folder is writable (for root, say), so no user's files end up among
// the package's own.
inline constexpr const char* kPerUserMarkerFile = "per_user_workspace";

// The one rule that picks the place, with the platform's answers as values: the per-user
// layout when the program folder is not writable or holds the marker file, and a user data
// folder is known; the portable layout otherwise.
Workspace_Place choose_workspace_place(const std::string& program_folder, bool program_folder_writable,
                                       const std::string& user_data_folder);

std::string master_folder(const Workspace_Place& place);
std::string projects_folder(const Workspace_Place& place);
std::string language_folder(const Workspace_Place& place);
std::string settings_file(const Workspace_Place& place);

// Per-user layout: copies every file of the program folder's LANGUAGE and MASTER (the
// translations and the firmware images a package ships) that the user's folder of the same
// name lacks or holds in an older version (by last write time; the copy keeps the shipped
// file's time), so a newer package brings its files while a file the user edited since
// stays. Each copy is written atomically: a failed copy leaves the user's old file whole and
// is tried again at the next start. Portable layout: nothing to do.
void copy_shipped_files(const Workspace_Place& place);

}  // namespace mosaicor
