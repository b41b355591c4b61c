/*
 * Answers where this user's data may live: whether a folder can be written, which folder holds the
 * program's data, and whether the run began in a temporary folder.
 */
#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

#include "core/app/temporary_start.h"
#include "platform/program_folder.h"

namespace mosaicor::platform {

bool is_folder_writable(const std::string& folder) {
  // Creating a file needs both write and search permission on the folder.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string user_data_folder() {
  namespace fs = std::filesystem;
  // XDG base directories: a relative XDG_DATA_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "mosaicor").string();
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the password database is asked; if that names no home either, the
  // result is empty.
  if (!home || !*home) {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || !*home) return {};
  return (fs::path(home) / ".local" / "share" / "mosaicor").string();
}

std::vector<std::string> temporary_folders() { return {}; }

bool started_from_temporary_folder() {
  return inside_temporary_folder(program_folder(), temporary_folders(), /*ignore_case=*/false);
}

}  // namespace mosaicor::platform
