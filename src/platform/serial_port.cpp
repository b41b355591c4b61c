#include "platform/serial_port.h"

#include <utility>

// What every system's port does alike; opening, reading, writing and close() are each
// system's own (posix/serial_port_posix.cpp, windows/serial_port_windows.cpp).
namespace mosaicor::platform {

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
