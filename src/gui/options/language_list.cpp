/*
 * Looks up language files and their flag pictures directly in the folder at each call and keeps
 * nothing in between, so a file added later is found by the next call.
 */
#include "gui/options/language_list.h"

#include <algorithm>
#include <filesystem>

#include "core/common/strings.h"
#include "core/common/paths.h"

namespace mosaicor::gui {

namespace fs = std::filesystem;

std::vector<std::string> list_language_files(const std::string& language_folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(file_path(language_folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = path_text(it->path().filename());
    // The language is named by the file name less ".lng", exactly as Load_Language looks it up.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".lng") != 0) continue;
    // An entry whose type cannot be read is skipped under its own error code, while ec stays clear
    // and the walk goes on.
    std::error_code type_ec;
    if (it->is_symlink(type_ec) || !it->is_regular_file(type_ec)) continue;
    names.push_back(name);
  }
  // Names that differ only in case keep the order in which the folder gave them.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return lower_ascii(a) < lower_ascii(b); });
  return names;
}

std::string flag_picture(const std::string& language_folder, const std::string& language) {
  for (const std::string& file : {language + ".bmp", std::string("DefaultFlag.bmp")}) {
    const std::string path = join_path(language_folder, file);
    std::error_code ec;
    if (fs::is_regular_file(file_path(path), ec)) return path;
  }
  return {};
}

}  // namespace mosaicor::gui
