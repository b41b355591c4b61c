#pragma once
// What discover, objects and read need to talk over an MS/TP trunk instead of BACnet/IP:
// the serial port and the node's settings (--mstp PORT --baud B --own-mac OWN
// [--max-master M] [--max-info-frames N] [--join-timeout S]), the device's MAC
// (--mac-of-device N), and how a station is written.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "core/bacnet/message.h"
#include "core/common/result.h"
#include "core/mstp/mstp_port.h"
#include "platform/mstp_link.h"

namespace mosaicor::cli {

struct Mstp_Options {
  std::string port;                  // empty: BACnet/IP
  std::uint32_t baud = 38400;
  std::optional<int> own_mac;        // required with a port
  int max_master = 127;
  int max_info_frames = 1;
  double join_seconds = 30;          // the wait for the token
  std::optional<int> device_mac;     // objects, read: the device
  bool used() const { return !port.empty(); }
};
// `own_mac_names`: "--own-mac" (objects, read: --mac names a routed MAC there) or
// "--mac,--own-mac" (discover).
void add_mstp_options(CLI::App& cmd, Mstp_Options& o, const std::string& own_mac_names, bool device_mac);

// The serial port with a master node on it, once it holds the token; else why not (printed
// by the caller): kind Network when the token did not come or the adapter failed, else a
// local fault (the port, the settings, another station with this MAC).
Result<std::unique_ptr<platform::Mstp_Serial_Link>> open_mstp_link(const Mstp_Options& o);

// The device a command reads: ADDRESS[:PORT] over BACnet/IP, or --mac-of-device over MS/TP;
// with `by_instance` (--device N) and no MAC, the whole trunk (MAC 255), where
// locate_device finds the device's MAC.
Result<bacnet::Ip_Endpoint> device_endpoint(const std::string& address, const Mstp_Options& o, bool by_instance);
using mstp::station_text;

}  // namespace mosaicor::cli
