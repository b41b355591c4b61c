#pragma once
// The BACnet client's datagram port on an MS/TP trunk: a serial port with a master node on
// it (core/mstp/mstp_port.h), for the command line and the Discover window alike.
#include <memory>
#include <string>

#include "core/common/result.h"
#include "core/mstp/mstp_port.h"
#include "platform/serial_port.h"

namespace mosaicor::platform {

class Mstp_Serial_Link {
 public:
  // The port opened at the settings' baud rate (not yet in the ring: `port().join`), or why not.
  static Result<std::unique_ptr<Mstp_Serial_Link>> open(const std::string& name, std::uint32_t baud,
                                                         const mstp::Node_Settings& settings);
  Mstp_Serial_Link(const Mstp_Serial_Link&) = delete;  // the node holds the serial port by reference
  Mstp_Serial_Link& operator=(const Mstp_Serial_Link&) = delete;
  mstp::Mstp_Port& port() { return mstp_; }
  std::intptr_t native_handle() const { return serial_.native_handle(); }

 private:
  Mstp_Serial_Link(Serial_Port serial, const mstp::Node_Settings& settings)
      : serial_(std::move(serial)), mstp_(serial_, settings) {}
  Serial_Port serial_;
  mstp::Mstp_Port mstp_;
};

}  // namespace mosaicor::platform
