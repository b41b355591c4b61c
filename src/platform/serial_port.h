#pragma once
// A serial port for the MS/TP data link: raw 8N1 at one of the MS/TP baud rates, no flow
// control, reads that wait at most as long as asked and stamp what came with the monotonic
// clock. POSIX: a device path (/dev/ttyUSB0; 76800 baud set as a custom rate on Linux);
// Windows: COM1 ... (opened as \\.\COMn).
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/mstp/mstp_port.h"

namespace mosaicor::platform {

class Serial_Port final : public mstp::Byte_Link {
 public:
  // Refused for a baud rate MS/TP does not use; a port that cannot be opened says why
  // (no such port, busy, no permission: on Linux the `dialout` group).
  static Result<Serial_Port> open(const std::string& name, std::uint32_t baud);

  Serial_Port(Serial_Port&& other) noexcept;
  Serial_Port& operator=(Serial_Port&& other) noexcept;
  Serial_Port(const Serial_Port&) = delete;
  Serial_Port& operator=(const Serial_Port&) = delete;
  ~Serial_Port() override;

  Status write(std::string_view octets) override;
  Result<mstp::Received_Octets> read(std::chrono::microseconds wait) override;
  mstp::Clock::time_point now() const override { return mstp::Clock::now(); }
  const std::string& name() const { return name_; }
  // The descriptor (POSIX) or HANDLE (Windows), for an event loop's wait.
  std::intptr_t native_handle() const { return handle_; }

 private:
  Serial_Port(std::intptr_t handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  // open() for a rate MS/TP uses: each system's own.
  static Result<Serial_Port> open_system(const std::string& name, std::uint32_t baud);
  void close();
  std::intptr_t handle_;  // a descriptor, or a Windows HANDLE
  std::string name_;
};

// The serial ports the system has, by the names open takes (sorted).
std::vector<std::string> serial_port_names();

}  // namespace mosaicor::platform
