#pragma once
#include <string>

namespace mosaicor {

// Joins a folder and a name with the platform's separator.
std::string join_path(const std::string& folder, const std::string& name);

}  // namespace mosaicor
