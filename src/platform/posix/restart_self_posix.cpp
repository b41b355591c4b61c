/*
 * Replaces the running process with a fresh run of the same executable and the given arguments,
 * keeping its pid and standard streams. It returns only on failure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/restart_self.h"

namespace mosaicor::platform {

Status restart_self(const std::vector<std::string>& args) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return Status::failure("cannot find the running program: " + ec.message(), Error_Kind::System);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    // Marked rather than closed: the descriptors stay usable here if execv fails, and vanish only
    // when it succeeds.
    if (fd > 2) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  std::vector<std::string> all{self.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // `all` must not change from here on, since argv points into its strings.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(self.c_str(), argv.data());
  return Status::failure("restart failed: " + std::string(std::strerror(errno)), Error_Kind::System);
}

}  // namespace mosaicor::platform
