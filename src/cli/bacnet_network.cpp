#include "cli/bacnet_network.h"

#include <iostream>

#include "platform/program_start.h"

namespace mosaicor::cli {

void add_network_options(CLI::App& cmd, Network_Options& o) {
  cmd.add_option("--local", o.local, "Local address and port to send from (default 0.0.0.0:47808)");
  cmd.add_option("--timeout", o.timeout_seconds, "Seconds to wait for an answer (default 3)")
      ->check(CLI::Range(0.05, 600.0));
}

std::optional<platform::Bacnet_Udp_Port> open_port(const Network_Options& o) {
  const Result<bacnet::Ip_Endpoint> local = platform::parse_endpoint(o.local, bacnet::kDefaultPort, true);
  if (!local) {
    std::cerr << local.error() << "\n";
    return std::nullopt;
  }
  const std::string host = local->host_text();
  Result<platform::Bacnet_Udp_Port> port = platform::Bacnet_Udp_Port::open(host, local->port);
  if (!port) {
    std::cerr << port.error() << " (--local " << host << ":0 lets the system choose a free port)\n";
    return std::nullopt;
  }
  return std::move(*port);
}

bacnet::Client_Options client_options(const Network_Options& o) {
  bacnet::Client_Options c;
  // The wait covers one attempt and two retries.
  c.timeout = std::chrono::milliseconds(static_cast<long>(o.timeout_seconds * 1000 / 3));
  c.retries = 2;
  c.max_in_flight = 5;
  return c;
}

std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace mosaicor::cli
