/*
 * Converts between UTF-8 text and system paths through char8_t, which std::filesystem reads as
 * UTF-8 on every platform.
 */
#include "core/common/paths.h"

namespace mosaicor {

std::filesystem::path file_path(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string join_path(const std::string& folder, const std::string& name) {
  // The / operator lets an absolute name replace the folder instead of being appended to it.
  return path_text(file_path(folder) / file_path(name));
}

std::string folder_name(const std::string& folder) {
  const std::filesystem::path p = file_path(folder);
  // After a trailing separator filename() is empty, so the name is taken from the parent path.
  return path_text(p.has_filename() ? p.filename() : p.parent_path().filename());
}

}  // namespace mosaicor
