#pragma once
// What the commands that talk to BACnet devices share: the local port, the waits, finding
// the device's route (cli/device_route.h).
#include <chrono>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "bacnet/client.h"
#include "cli/exit_codes.h"
#include "cli/progress_line.h"
#include "platform/bacnet_port.h"

namespace mosaicor::cli {

struct Network_Options {
  std::string local = "0.0.0.0:47808";
  double timeout_seconds = 3.0;
};
// --local ADDRESS[:PORT] and --timeout S.
void add_network_options(CLI::App& cmd, Network_Options& o);

// The bound port, or nullopt after printing why (exit 1).
std::optional<platform::Bacnet_Udp_Port> open_port(const Network_Options& o);
bacnet::Client_Options client_options(const Network_Options& o);

// A text from a device made safe for a terminal line: control characters (escape
// sequences, tabs, line breaks) become '?'.
std::string printable(std::string text);

}  // namespace mosaicor::cli
