/*
 * Decides whether a program folder lies in a temporary folder by splitting both paths into parts
 * and testing whether the temporary one is a prefix of the other. Only text is compared; the disk
 * is not consulted.
 */
#include "core/app/temporary_start.h"

#include <algorithm>
#include <string_view>

#include "core/common/strings.h"

namespace mosaicor {

namespace {

std::vector<std::string> path_parts(const std::string& path, bool ignore_case) {
  std::vector<std::string> parts;
  std::string part;
  const auto flush = [&] {
    // Empty and "." parts are dropped, so "C:\Temp\.\" and "C:/Temp" both give "C:", "Temp".
    if (!part.empty() && part != ".") parts.push_back(ignore_case ? lower_ascii(part) : part);
    part.clear();
  };
  for (const char c : path) {
    if (c == '/' || c == '\\') flush();
    else part += c;
  }
  flush();
  return parts;
}

}  // namespace

bool inside_temporary_folder(const std::string& program_folder, const std::vector<std::string>& temporary_folders,
                             bool ignore_case) {
  const std::vector<std::string> program = path_parts(program_folder, ignore_case);
  return std::any_of(temporary_folders.begin(), temporary_folders.end(), [&](const std::string& folder) {
    const std::vector<std::string> temp = path_parts(folder, ignore_case);
    // An empty temporary path would match every program. Whole parts must agree, so "/tmp" does
    // not contain "/tmpfiles/app".
    return !temp.empty() && temp.size() <= program.size() && std::equal(temp.begin(), temp.end(), program.begin());
  });
}

}  // namespace mosaicor
