/*
 * Finds the running executable's folder through the /proc/self/exe link, or takes the current
 * folder when the link cannot be read.
 */
#include "platform/program_folder.h"

#include <filesystem>

namespace mosaicor::platform {

std::string program_folder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::current_path() / "mosaicor";
  return exe.parent_path().string();
}

}  // namespace mosaicor::platform
