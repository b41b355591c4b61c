#pragma once
// A baud rate without a termios constant (76800), set apart from <termios.h>: Linux's
// termios2 (BOTHER with TCSETS2) cannot share a file with it.
#include <cstdint>
#include <string>

namespace mosaicor::platform {

// Empty when set; else why not.
std::string set_custom_speed(int fd, std::uint32_t baud);

}  // namespace mosaicor::platform
