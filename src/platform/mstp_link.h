#pragma once
// The BACnet client's datagram port on an MS/TP trunk: a serial port with a master node on
// it (core/mstp/mstp_port.h), for the command line and the Discover window alike.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "core/common/result.h"
#include "core/mstp/mstp_port.h"
#include "platform/serial_port.h"

namespace mosaicor::platform {

struct Trunk_Join;

class Mstp_Serial_Link {
 public:
  // The port opened at the settings' baud rate (not yet in the ring: `port().join`), or why not.
  static Result<std::unique_ptr<Mstp_Serial_Link>> open(const std::string& name, std::uint32_t baud,
                                                         const mstp::Node_Settings& settings);
  // The port opened and the node run until it is in the ring (`port().join`), `bound` has
  // passed or `cancel` is set: the one way the commands and the windows join a trunk.
  static Trunk_Join join(const std::string& name, std::uint32_t baud, const mstp::Node_Settings& settings,
                         std::chrono::milliseconds bound, const std::atomic<bool>* cancel = nullptr);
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

// A trunk joined, or why not: each caller says it in its own words.
struct Trunk_Join {
  enum class Outcome : std::uint8_t { Joined, Cannot_Open, Duplicate_Mac, Link_Failed, No_Token, Cancelled };
  Outcome outcome = Outcome::Joined;
  std::unique_ptr<Mstp_Serial_Link> link;  // in the ring; null unless Joined
  std::string failure;  // the port's or the link's words: Cannot_Open, Duplicate_Mac, Link_Failed
};

}  // namespace mosaicor::platform
