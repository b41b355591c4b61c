/*
 * Sets any numeric baud rate on an open Linux serial line by rewriting its termios2 settings;
 * other systems get a reason why not.
 */
#include "platform/posix/serial_speed_posix.h"

#include <cerrno>
#include <cstring>

#ifdef __linux__
#include <asm/termbits.h>
#include <sys/ioctl.h>
#endif

namespace mosaicor::platform {

std::string set_custom_speed(int fd, std::uint32_t baud) {
#ifdef __linux__
  termios2 t{};
  if (::ioctl(fd, TCGETS2, &t) != 0) return std::strerror(errno);
  // Output speed sits in the CBAUD bits and input speed in the same bits shifted by IBSHIFT;
  // BOTHER in both makes the numbers below count.
  t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = baud;
  t.c_ospeed = baud;
  if (::ioctl(fd, TCSETS2, &t) != 0) return std::strerror(errno);
  return {};
#else
  (void)fd;
  (void)baud;
  return "this system sets no custom baud rate";
#endif
}

}  // namespace mosaicor::platform
