#include "core/app/workspace_place.h"

#include <filesystem>

#include "core/common/atomic_file.h"
#include "core/common/paths.h"
#include "core/common/text_decoding.h"

namespace mosaicor {
namespace fs = std::filesystem;

Workspace_Place choose_workspace_place(const std::string& program_folder, bool program_folder_writable,
                                       const std::string& user_data_folder) {
  std::error_code ec;
  // If the marker cannot be looked up, exists returns false and writability alone decides.
  const bool marked = fs::exists(file_path(join_path(program_folder, kPerUserMarkerFile)), ec);
  // Without a user folder the program folder is the only place left; what cannot be
  // written there shows up when it is used.
  if ((marked || !program_folder_writable) && !user_data_folder.empty())
    return {program_folder, user_data_folder};
  return Workspace_Place::portable(program_folder);
}

namespace {

// What the package ships into the user's folders: language files and the MASTER documents.
constexpr File_Limit kShippedFileLimit{16u * 1024u * 1024u, "a file of this program"};
constexpr const char* kMasterFolder = "MASTER";
constexpr const char* kLanguageFolder = "LANGUAGE";

void copy_newer_files(const std::string& shipped, const std::string& target) {
  std::error_code ec;
  for (fs::directory_iterator it(file_path(shipped), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code file_ec;
    if (!it->is_regular_file(file_ec)) continue;
    const fs::file_time_type shipped_time = it->last_write_time(file_ec);
    if (file_ec) continue;
    const std::string copy = join_path(target, path_text(it->path().filename()));
    const fs::file_time_type copy_time = fs::last_write_time(file_path(copy), file_ec);
    if (!file_ec && copy_time >= shipped_time) continue;  // current, or edited by the user since
    const Result<std::string> bytes = read_file_bytes(path_text(it->path()), kShippedFileLimit);
    fs::create_directories(file_path(target), file_ec);
    if (!bytes || !write_file_atomically(copy, *bytes)) continue;
    fs::last_write_time(file_path(copy), shipped_time, file_ec);
  }
}
}  // namespace

std::string master_folder(const Workspace_Place& place) { return join_path(place.data_folder, kMasterFolder); }
std::string projects_folder(const Workspace_Place& place) { return join_path(place.data_folder, "PROJECTS"); }
std::string language_folder(const Workspace_Place& place) { return join_path(place.data_folder, kLanguageFolder); }
std::string settings_file(const Workspace_Place& place) { return join_path(place.data_folder, "Mosaicor.xml"); }

void copy_shipped_files(const Workspace_Place& place) {
  if (!place.per_user()) return;
  for (const char* folder : {kLanguageFolder, kMasterFolder})
    copy_newer_files(join_path(place.program_folder, folder), join_path(place.data_folder, folder));
}

}  // namespace mosaicor
