#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/workspace_place.h"
#include "core/common/result.h"

namespace mosaicor {

// Document paths of the active project (all empty while none is active).
struct DocumentPaths {
  std::string par_gen;        // ParGen.xml
  std::string bacnet_access;  // BACnet_Master_Access.xml
  std::string snmp_trap;      // SNMP_Trap.xml
  std::vector<std::string> other_editors;  // the 17 documents no window of this product edits
};

// The settings kept in Mosaicor.xml, with their defaults.
struct AppSettings {
  std::string project_name;               // projectname
  std::string ip_address = "192.168.2.205";  // ipaddress
  std::string language = "English";       // language
  bool enable_internet = false;           // enable_internet
  bool enable_update = false;             // enable_update
  std::string ede_folder;                 // EDE_File_Path
  // Where the resizable windows stood when they last closed, by window name: "x,y,w,h"
  // (window_places; written only when there is one).
  std::map<std::string, std::string> window_places;
  // The configurations opened last, most recent first (recent_projects; at most
  // kRecentProjects, written only when there is one).
  std::vector<std::string> recent_projects;
};
inline constexpr std::size_t kRecentProjects = 8;
// Puts `name` first among the recent projects (once, letter case aside), the oldest go.
void note_recent_project(AppSettings& settings, const std::string& name);
// The Open list's order: the recent projects that `names` holds, most recent first, then
// the others as they came. A recent entry that is a folder outside PROJECTS (an absolute
// path) takes its place among them when `outside_project` says it still is a project.
std::vector<std::string> recent_first(const std::vector<std::string>& names, const std::vector<std::string>& recent,
                                      const std::function<bool(const std::string& folder)>& outside_project = {});
// A configuration opened from a folder outside PROJECTS is named by its absolute path.
bool is_outside_project(const std::string& name);
// True when `folder` holds a ParGen.xml: a project folder that may be opened from anywhere.
bool holds_project(const std::string& folder);

// A window's place on the screen as window_places keeps it.
struct Window_Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
std::string window_geometry_text(const Window_Geometry& g);
// Nothing for a text that is not four integers with a width and height above 0.
std::optional<Window_Geometry> window_geometry_of(std::string_view text);

// The workspace state: one instance for the whole run, kept by the main window. The saved
// settings are its base (project_name is the active configuration's name).
struct Workspace : AppSettings {
  std::string program_folder;  // where the programs are
  std::string master_folder;   // the four below sit in the data folder (workspace_place.h)
  std::string projects_folder;
  std::string language_folder;
  std::string settings_file;  // data folder + Mosaicor.xml

  std::string project_folder;  // empty exactly when no configuration is active
  bool jump_next_field = false;   // never saved: off at every start
  bool auto_size_columns = false; // never saved: off at every start
  DocumentPaths paths;

  bool has_project() const { return !project_folder.empty(); }
};

// Sets the folder paths from the place, creates the data folder, MASTER, PROJECTS and
// LANGUAGE where they are missing and, in the per-user layout, brings the files shipped in
// the program folder's LANGUAGE and MASTER into them.
void set_up_workspace(Workspace& ws, const Workspace_Place& place);
// The portable layout: everything beside the program.
inline void set_up_workspace(Workspace& ws, const std::string& program_folder) {
  set_up_workspace(ws, Workspace_Place::portable(program_folder));
}

// Reads Mosaicor.xml; a missing or malformed file gives every default.
AppSettings read_settings(const std::string& settings_file);
// Writes Mosaicor.xml atomically.
Status write_settings(const std::string& settings_file, const AppSettings& settings);

// The settings reader of the start sequence: fills the workspace from the settings file.
void load_settings(Workspace& ws);
// Save_Setting: writes the workspace's saved values.
Status Save_Setting(const Workspace& ws);

// Recomputes every document path from the project folder.
void Set_Files(Workspace& ws);

// Reopening the last configuration at start: active when the remembered name is not
// empty and its folder exists; a blank EDE folder becomes the project folder or, without
// a project, the PROJECTS folder.
void reopen_last_project(Workspace& ws);

// Makes `name` the active configuration (empty name: none is active) and runs Set_Files. An
// absolute path is a project folder outside PROJECTS: the folder's own name is the project's
// name and the path is what the recent projects remember.
void activate_project(Workspace& ws, const std::string& name);

// Create_New_Project's checks and folder creation: success (the project is then active)
// or a refusal with the text of the error (107 empty, 106 exists, 105 not valid).
Status create_project(Workspace& ws, const std::string& name);

// Load_Existing_Configuration: names of the subfolders of PROJECTS, unsorted, without
// hidden or system folders: names that start with a dot, and those `hidden` names (the
// system's own marks, platform::is_hidden_or_system_folder).
using Hidden_Folder_Test = std::function<bool(const std::string& path)>;
std::vector<std::string> Load_Existing_Configuration(const Workspace& ws, const Hidden_Folder_Test& hidden = {});

// Index of the first name equal to `name` ignoring case, or -1.
int Search_Open_Conf(const std::vector<std::string>& names, const std::string& name);

// The active configuration's name as the open window derives it from the project folder (the
// folder's path when it lies outside PROJECTS).
std::string active_name_from_folder(const Workspace& ws);

}  // namespace mosaicor
