#include "common/paths.h"

#include <filesystem>

namespace mosaicor {

std::string join_path(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

}  // namespace mosaicor
