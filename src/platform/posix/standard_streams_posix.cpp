/*
 * Tells whether standard error is a terminal, and writes octets to standard output, flushing at
 * once so that a failed write shows in the result.
 */
#include "platform/standard_streams.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace mosaicor::platform {

bool stderr_is_terminal() { return isatty(STDERR_FILENO) == 1; }

bool write_standard_output(std::string_view bytes) {
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(std::cout.flush());
}

}  // namespace mosaicor::platform
