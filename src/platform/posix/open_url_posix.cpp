// Web links go to the desktop's opener, started without a shell.
#include "platform/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace mosaicor::platform {

bool open_url_with(const std::string& opener, const std::string& url) {
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener returns quickly; reap it so no zombie stays behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

bool open_url(const std::string& url) { return open_url_with("xdg-open", url); }

}  // namespace mosaicor::platform
