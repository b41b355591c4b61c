#include "core/app/workspace.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "core/common/strings.h"
#include "core/project/project_files.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace fs = std::filesystem;
namespace {

// The documents of the editors that this product does not offer; only their paths are kept.
constexpr std::array<const char*, 17> kOtherEditorDocuments = {
    "Modbus_Master_Access.xml",     "Modbus_TCP_Master_Access.xml",
    "CAN_Receive_Frames.xml",       "CAN_Send_Frames.xml",
    "CAN_Receive_Info.xml",         "CAN_Send_Info.xml",
    "CANopen_SDO_Server.xml",       "CANopen_SDO_Client.xml",
    "CANopen_PDO_Access.xml",       "DeviceNet_Master_Network.xml",
    "DeviceNet_Master_Define_Offset.xml", "NMEA_2000_Receive.xml",
    "NMEA_2000_Transmit.xml",       "J1939_Receive.xml",
    "J1939_Transmit.xml",           "KNX_SetAccess.xml",
    "DMX_Default_Values.xml"};

constexpr int kNameNotValid = 105;
constexpr int kNameExists = 106;
constexpr int kNameEmpty = 107;

// A project name must name one folder inside PROJECTS: no separators, no "." or "..",
// no root, no control characters. Anything else could create or reopen a folder elsewhere.
bool is_safe_project_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  }
  return !file_path(name).has_root_path();
}

bool is_dot_name(const fs::directory_entry& entry) {
  const std::string name = path_text(entry.path().filename());
  return !name.empty() && name[0] == '.';
}

// Folder names of PROJECTS, in the order the file system lists them. `hidden`: an extra
// test besides the dot names; none keeps every folder.
std::vector<std::string> project_folders(const std::string& projects_folder, bool include_hidden,
                                         const Hidden_Folder_Test& hidden = {}) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(file_path(projects_folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_directory(type_ec)) continue;
    if (!include_hidden && (is_dot_name(*it) || (hidden && hidden(path_text(it->path()))))) continue;
    names.push_back(path_text(it->path().filename()));
  }
  return names;
}

// True when a folder of that name exists in PROJECTS, letters compared without case
// (as a Windows file system does, on every platform).
bool project_exists(const std::string& projects_folder, const std::string& name) {
  std::error_code ec;
  if (fs::is_directory(file_path(join_path(projects_folder, name)), ec)) return true;
  for (const std::string& existing : project_folders(projects_folder, true))
    if (iequals_ascii(existing, name)) return true;
  return false;
}

}  // namespace

void set_up_workspace(Workspace& ws, const Workspace_Place& place) {
  ws.program_folder = place.program_folder;
  ws.master_folder = master_folder(place);
  ws.projects_folder = projects_folder(place);
  ws.language_folder = language_folder(place);
  ws.settings_file = settings_file(place);
  std::error_code ec;  // a folder that cannot be created shows up when it is used
  if (place.per_user()) fs::create_directories(file_path(place.data_folder), ec);
  for (const std::string* folder : {&ws.master_folder, &ws.projects_folder, &ws.language_folder})
    fs::create_directory(file_path(*folder), ec);
  copy_shipped_files(place);
}

void Set_Files(Workspace& ws) {
  DocumentPaths& p = ws.paths;
  p.other_editors.clear();
  // Without an active configuration every path is empty, so nothing can be read or written
  // beside the program by mistake.
  p.par_gen = document_path(ws.project_folder, kParGenFile);
  p.bacnet_access = document_path(ws.project_folder, kBACnetAccessFile);
  p.snmp_trap = document_path(ws.project_folder, kSNMPTrapFile);
  for (const char* file : kOtherEditorDocuments) p.other_editors.push_back(document_path(ws.project_folder, file));
}

void note_recent_project(AppSettings& settings, const std::string& name) {
  if (name.empty()) return;
  std::vector<std::string>& recent = settings.recent_projects;
  recent.erase(std::remove_if(recent.begin(), recent.end(), [&](const std::string& r) { return iequals_ascii(r, name); }),
               recent.end());
  recent.insert(recent.begin(), name);
  if (recent.size() > kRecentProjects) recent.resize(kRecentProjects);
}

bool is_outside_project(const std::string& name) { return !name.empty() && file_path(name).is_absolute(); }

bool holds_project(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(file_path(document_path(folder, kParGenFile)), ec);
}

std::vector<std::string> recent_first(const std::vector<std::string>& names, const std::vector<std::string>& recent,
                                      const std::function<bool(const std::string& folder)>& outside_project) {
  std::vector<std::string> out;
  std::vector<bool> taken(names.size(), false);
  for (const std::string& r : recent) {
    if (is_outside_project(r)) {
      if (outside_project && outside_project(r)) out.push_back(r);
      continue;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!taken[i] && iequals_ascii(names[i], r)) {
        out.push_back(names[i]);
        taken[i] = true;
        break;
      }
  }
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!taken[i]) out.push_back(names[i]);
  return out;
}

void activate_project(Workspace& ws, const std::string& name) {
  note_recent_project(ws, name);
  if (is_outside_project(name)) {
    ws.project_name = path_text(file_path(name).filename());
    ws.project_folder = name;
  } else {
    ws.project_name = name;
    ws.project_folder = name.empty() ? std::string() : join_path(ws.projects_folder, name);
  }
  Set_Files(ws);
}

void reopen_last_project(Workspace& ws) {
  std::error_code ec;
  const std::string name = ws.project_name;
  // A project last opened from outside PROJECTS is the most recent one, remembered by its
  // path; its settings keep only the folder's name.
  // A copy: the activation reorders the list.
  const std::string last = ws.recent_projects.empty() ? std::string() : ws.recent_projects.front();
  if (is_outside_project(last) && !name.empty() && path_text(file_path(last).filename()) == name && holds_project(last)) {
    activate_project(ws, last);
    if (is_blank(ws.ede_folder)) ws.ede_folder = ws.project_folder;
    return;
  }
  // A remembered name is trusted only in safe form: the settings file may have been edited.
  const bool found = is_safe_project_name(name) &&
                     fs::is_directory(file_path(join_path(ws.projects_folder, name)), ec);
  activate_project(ws, found ? name : std::string());
  if (is_blank(ws.ede_folder)) ws.ede_folder = found ? ws.project_folder : ws.projects_folder;
}

Status create_project(Workspace& ws, const std::string& name) {
  if (name.empty()) return Status::failure(texts::tr(kNameEmpty), Error_Kind::Refused);
  // A blank at either end makes two names look alike in the Open list, and Windows cannot
  // hold a folder whose name ends in one: refused with the rest, saying what a name holds.
  if (!is_safe_project_name(name) || trim(name).size() != name.size())
    return Status::failure(texts::tr(kNameNotValid) + "\n" + texts::tr(texts::own::kProjectNameRule), Error_Kind::Refused);
  if (project_exists(ws.projects_folder, name)) return Status::failure(texts::tr(kNameExists), Error_Kind::Refused);

  const std::string folder = join_path(ws.projects_folder, name);
  std::error_code ec;
  if (!fs::create_directory(file_path(folder), ec) || ec) return Status::failure(texts::tr(kNameNotValid),
                                                                                 Error_Kind::Cannot_Write);
  fs::create_directories(file_path(join_path(folder, "bin")), ec);
  if (ec) {
    // Leave nothing half-made behind: the name is refused as a whole.
    std::error_code ignore;
    fs::remove_all(file_path(folder), ignore);
    return Status::failure(texts::tr(kNameNotValid), Error_Kind::Cannot_Write);
  }
  activate_project(ws, name);
  return {};
}

std::vector<std::string> Load_Existing_Configuration(const Workspace& ws, const Hidden_Folder_Test& hidden) {
  return project_folders(ws.projects_folder, false, hidden);
}

int Search_Open_Conf(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (iequals_ascii(names[i], name)) return static_cast<int>(i);
  return -1;
}

std::string active_name_from_folder(const Workspace& ws) {
  if (!ws.has_project()) return {};
  const std::string prefix = join_path(ws.projects_folder, "");
  if (ws.project_folder.compare(0, prefix.size(), prefix) == 0) return ws.project_folder.substr(prefix.size());
  // A folder opened from outside PROJECTS stands in the Open list by its path.
  return ws.project_folder;
}

}  // namespace mosaicor
