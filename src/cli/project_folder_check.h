#pragma once
#include <filesystem>
#include <iostream>
#include <string>

#include "core/common/paths.h"

namespace mosaicor::cli {

// The project commands work on an existing folder only: they never create one.
inline bool project_folder_exists(const std::string& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(file_path(folder), ec)) return true;
  std::cerr << "Not a project folder: " << folder << "\n";
  return false;
}

}  // namespace mosaicor::cli
