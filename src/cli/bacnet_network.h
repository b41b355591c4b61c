#pragma once
// What the commands that talk to BACnet devices share: the local port, the waits, finding
// a device's instance.
#include <chrono>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "core/bacnet/client.h"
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

// The device at `to` by a Who-Is sent to it; nullopt when none answers within the wait.
std::optional<bacnet::Found_Device> find_device(bacnet::Client& client, const bacnet::Ip_Endpoint& to,
                                               std::chrono::milliseconds wait);

}  // namespace mosaicor::cli
