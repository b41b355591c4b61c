#pragma once
#include <string_view>

namespace mosaicor::platform {

// True when standard error is a terminal (a console window on Windows): only there does a
// progress line redraw itself with "\r"; a log file or a pipe gets whole lines instead.
bool stderr_is_terminal();

// Writes bytes to standard output unchanged (on Windows no "\n" becomes "\r\n"), after
// whatever std::cout holds. False when they could not all be written.
bool write_standard_output(std::string_view bytes);

}  // namespace mosaicor::platform
