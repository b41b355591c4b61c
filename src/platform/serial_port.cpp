#include "platform/serial_port.h"

#include <utility>

#include "core/mstp/master_node.h"

// What every system's port does alike; opening (open_system), reading, writing and close()
// are each system's own (posix/serial_port_posix.cpp, windows/serial_port_windows.cpp).
namespace mosaicor::platform {

Result<Serial_Port> Serial_Port::open(const std::string& name, std::uint32_t baud) {
  if (!mstp::valid_mstp_baud(baud))
    return Result<Serial_Port>::failure(
        std::to_string(baud) + " baud is no MS/TP rate (9600, 19200, 38400, 57600, 76800, 115200)", Error_Kind::Refused);
  return open_system(name, baud);
}

Serial_Port::Serial_Port(Serial_Port&& other) noexcept : handle_(other.handle_), name_(std::move(other.name_)) {
  other.handle_ = -1;
}

Serial_Port& Serial_Port::operator=(Serial_Port&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

Serial_Port::~Serial_Port() { close(); }

}  // namespace mosaicor::platform
