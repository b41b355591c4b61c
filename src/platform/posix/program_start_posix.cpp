#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/file_saving.h"

namespace mosaicor::platform {

std::vector<std::string> start_program(int argc, char** argv) {
  // A window or pipe may stop reading our output; writing on must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  use_system_file_saving();
  return std::vector<std::string>(argv, argv + argc);
}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace mosaicor::platform
