/*
 * Starts the system's link handler and reports whether it started, not whether a page appeared.
 */
#include "platform/open_url.h"

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace mosaicor::platform {

bool open_url_with(const std::string& opener, const std::string& url) {
#if defined(_WIN32)
  (void)opener;
  // ShellExecuteA signals success with a value above 32; smaller ones are error codes.
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
#else
  std::string program = opener;
  std::string argument = url;
  // The argument vector needs writable strings, hence the two copies, and a null at its end.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener returns quickly; reap it so no zombie stays behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
#endif
}

bool open_url(const std::string& url) { return open_url_with("xdg-open", url); }

}  // namespace mosaicor::platform
