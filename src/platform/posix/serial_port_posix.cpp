/*
 * Opens a serial line as raw 8N1, moves octets over it and lists the ports present. Opening takes
 * the descriptor, locks it, sets the line mode and then the speed, each step relying on the one
 * before. The descriptor never blocks, so write waits with poll when the output is full and read
 * waits with select for a limited time. Failures come back as messages meant for the user.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/posix/serial_speed_posix.h"

namespace mosaicor::platform {
namespace {

// B0 serves as the mark for "no constant"; open_system tests for it and never passes it to
// cfsetispeed, since B0 as a speed means hang up.
speed_t standard_speed(std::uint32_t baud) {
  switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;  // 76800: no constant, set as a custom rate
  }
}

std::string open_failure(const std::string& name, int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "no serial port " + name + " (is the adapter plugged in? ls /dev/ttyUSB* /dev/ttyACM*)";
    case EACCES:
    case EPERM:
      return "no permission to open " + name +
             ": the user must be in the group that owns it (on Linux `dialout`: sudo usermod -aG dialout $USER, then log in again)";
    case EBUSY:
    case EWOULDBLOCK: return name + " is busy: another program has it open";
    default: return "cannot open " + name + ": " + std::strerror(error);
  }
}

}  // namespace

Result<Serial_Port> Serial_Port::open_system(const std::string& name, std::uint32_t baud) {
  using R = Result<Serial_Port>;
  // O_NOCTTY keeps the line from becoming our controlling terminal. O_NONBLOCK keeps open from
  // waiting for a carrier and later lets write report a full output as EAGAIN.
  const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return R::failure(open_failure(name, errno), Error_Kind::Network);
  Serial_Port port(fd, name);
  // One program on a line at a time: a second one would garble every frame.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return R::failure(open_failure(name, errno), Error_Kind::Network);
  termios t{};
  if (::tcgetattr(fd, &t) != 0)
    return R::failure("cannot use " + name + " as a serial port: " + std::strerror(errno), Error_Kind::Network);
  ::cfmakeraw(&t);
  // CSIZE is a field of several bits, so it is cleared before CS8 is set. CLOCAL ignores the modem
  // control lines and CREAD turns the receiver on.
  t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With both at 0 a read returns at once with whatever is there; the waiting is left to select in
  // read().
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t speed = standard_speed(baud);
  if (speed != B0) {
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
  }
  if (::tcsetattr(fd, TCSANOW, &t) != 0)
    return R::failure("cannot set " + name + " to 8N1: " + std::strerror(errno), Error_Kind::Network);
  // Must follow tcsetattr: set_custom_speed reads the settings back and changes only the rate,
  // while a later tcsetattr from `t` would bring the old rate back.
  if (speed == B0) {
    if (const std::string why = set_custom_speed(fd, baud); !why.empty())
      return R::failure("cannot set " + name + " to " + std::to_string(baud) + " baud: " + why, Error_Kind::Network);
  }
  ::tcflush(fd, TCIOFLUSH);
  return port;
}

void Serial_Port::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  // Makes a second close() do nothing, instead of closing a descriptor number that may by then
  // belong to something else.
  handle_ = -1;
}

// Sends all octets, going on after partial writes: if 10 of 25 are taken, the next round offers
// the remaining 15. Success means the system has accepted them, not that they have left the line.
// An empty input succeeds at once.
Status Serial_Port::write(std::string_view octets) {
  const int fd = static_cast<int>(handle_);
  while (!octets.empty()) {
    const ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n > 0) {
      octets.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      // Each stall may last a second, so a slow line is fine as long as it keeps taking octets.
      if (::poll(&p, 1, 1000) > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
      return Status::failure("cannot send on " + name_ + ": the port takes nothing (flow control?)", Error_Kind::Network);
    }
    return Status::failure("cannot send on " + name_ + ": " + std::strerror(errno), Error_Kind::Network);
  }
  return {};
}

// Returns whatever has arrived, which may be part of a frame or several. Silence is no failure:
// when the wait runs out or a signal interrupts it, the result has no octets and just the time.
Result<mstp::Received_Octets> Serial_Port::read(std::chrono::microseconds wait) {
  using R = Result<mstp::Received_Octets>;
  const int fd = static_cast<int>(handle_);
  // select() waits to the microsecond, as the line's timing needs (poll() only to the millisecond).
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  const auto us = std::max<long long>(0, wait.count());
  // 2,500,000 microseconds become 2 s and 500,000 us. A negative wait has been raised to 0, which
  // only checks.
  timeval limit{static_cast<time_t>(us / 1'000'000), static_cast<suseconds_t>(us % 1'000'000)};
  const int ready = ::select(fd + 1, &readable, nullptr, nullptr, &limit);
  if (ready < 0 && errno != EINTR) return R::failure("cannot read " + name_ + ": " + std::strerror(errno), Error_Kind::Network);
  mstp::Received_Octets got{{}, now()};
  if (ready <= 0) return got;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  // Stamped anew after the read, so the time belongs to these octets and not to the start of the
  // call.
  got.at = now();
  if (n > 0) {
    got.octets.assign(buffer, static_cast<std::size_t>(n));
    return got;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return got;
  if (n == 0 || errno == EIO)  // a hung-up line reads as its end
    return R::failure(name_ + " went away (the adapter was unplugged?)", Error_Kind::Network);
  return R::failure("cannot read " + name_ + ": " + std::strerror(errno), Error_Kind::Network);
}

std::vector<std::string> serial_port_names() {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets the error code and gives an empty loop, so the list is
  // just shorter.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string n = entry.path().filename().string();
    if (n.rfind("ttyUSB", 0) == 0 || n.rfind("ttyACM", 0) == 0 || n.rfind("ttyAMA", 0) == 0 || n.rfind("cu.", 0) == 0)
      names.push_back(entry.path().string());
  }
  std::error_code by_id_error;
  // These entries are links to the same devices, so one adapter can be listed both as ttyUSB0 and
  // under its lasting name.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/serial/by-id", by_id_error))
    names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mosaicor::platform
