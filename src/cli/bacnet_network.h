#pragma once
// What the commands that talk to BACnet devices share: the local port, the waits, finding
// the device's route (cli/device_route.h).
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "core/bacnet/client.h"
#include "core/bacnet/foreign_device.h"
#include "core/common/strings.h"  // printable: device texts on a terminal
#include "cli/exit_codes.h"
#include "cli/mstp_network.h"
#include "cli/progress_line.h"
#include "platform/bacnet_port.h"
#include "platform/bacnet_session.h"

namespace mosaicor::cli {

struct Network_Options {
  std::string local = "0.0.0.0:47808";
  double timeout_seconds = 3.0;
  std::optional<std::string> bbmd;  // none: no foreign-device registration (an empty one is refused)
  std::uint16_t ttl_seconds = bacnet::kDefaultForeignDeviceTtl;
  int in_flight = bacnet::kDefaultInFlight;
  Mstp_Options mstp;  // a serial port: MS/TP in place of BACnet/IP (added by add_mstp_options)
};
// --local ADDRESS[:PORT], --timeout S, --bbmd ADDRESS[:PORT] and --ttl S.
void add_network_options(CLI::App& cmd, Network_Options& o);
// --in-flight N: requests waiting for answers at once (1 to bacnet::kMaxInFlight), for the
// commands that send many (objects, discover).
void add_in_flight_option(CLI::App& cmd, Network_Options& o);

bacnet::Client_Options client_options(const Network_Options& o);

// What a command talks through: the session (platform/bacnet_session.h) over the port of
// --local, registered with a BBMD as a foreign device when --bbmd names one, and unregistered
// again when the command ends; or with --mstp the MS/TP trunk on a serial port, once this
// station holds the token.
class Network_Port {
 public:
  // nullopt once open (and registered); else the exit code, after printing why.
  std::optional<int> open(const Network_Options& o);
  bacnet::Datagram_Port& link();
  // Unregisters; says so on standard error when the BBMD did not confirm it or refused a renewal.
  ~Network_Port();

 private:
  platform::Bacnet_Session session_;
  std::uint16_t ttl_seconds_ = 0;
  std::unique_ptr<platform::Mstp_Serial_Link> mstp_;  // with --mstp
};

}  // namespace mosaicor::cli
