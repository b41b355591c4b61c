#include "cli/bacnet_network.h"

#include <iostream>

#include "platform/program_start.h"

namespace mosaicor::cli {

void add_network_options(CLI::App& cmd, Network_Options& o) {
  cmd.add_option("--local", o.local, "Local address and port to send from (default 0.0.0.0:47808)");
  cmd.add_option("--timeout", o.timeout_seconds, "Seconds to wait for an answer (default 3)")
      ->check(CLI::Range(0.05, 600.0));
  auto* bbmd = cmd.add_option("--bbmd", o.bbmd,
                              "Register with this BBMD as a foreign device, ADDRESS[:PORT]: broadcasts go through it");
  cmd.add_option("--ttl", o.ttl_seconds, "Time to live of the BBMD registration in seconds, renewed at half (default 60)")
      ->check(CLI::Range(1, 65535))
      ->needs(bbmd);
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
  if (o.mstp.used()) {
    c.max_apdu_code = mstp::kMstpMaxApduCode;
    // No more waiting than one token sends: a request queued behind others would spend its
    // time-out waiting for the token, and go again.
    c.max_in_flight = o.mstp.max_info_frames;
  }
  return c;
}

std::optional<int> Network_Port::open(const Network_Options& o) {
  if (o.mstp.used()) {
    if (!o.bbmd.empty()) return std::cerr << "--bbmd is for BACnet/IP, not with --mstp\n", kExitFailed;
    Result<std::unique_ptr<Mstp_Link>> link = Mstp_Link::open(o.mstp);
    if (!link) return std::cerr << link.error() << "\n", link.error_kind() == Error_Kind::Network ? kExitNoAnswer : kExitFailed;
    mstp_ = std::move(*link);
    return std::nullopt;
  }
  std::optional<bacnet::Ip_Endpoint> bbmd;
  if (!o.bbmd.empty()) {
    const auto parsed = platform::parse_endpoint(o.bbmd, bacnet::kDefaultPort);
    if (!parsed) return std::cerr << "--bbmd: " << parsed.error() << "\n", kExitFailed;
    bbmd = *parsed;
  }
  std::optional<platform::Bacnet_Udp_Port> port = open_port(o);
  if (!port) return kExitFailed;
  udp_ = std::make_unique<platform::Bacnet_Udp_Port>(std::move(*port));
  if (!bbmd) return std::nullopt;
  const bacnet::Client_Options c = client_options(o);
  platform::Foreign_Registration r = platform::register_foreign_device(*udp_, *bbmd, o.ttl_seconds, c.timeout, c.retries);
  foreign_ = std::move(r.port);
  if (foreign_) return std::nullopt;
  std::cerr << r.outcome.message << "\n";
  using O = bacnet::Registration::Outcome;
  const O outcome = r.outcome.outcome;
  return outcome == O::Refused ? kExitDeviceError : outcome == O::No_Answer ? kExitNoAnswer : kExitFailed;
}

bacnet::Datagram_Port& Network_Port::link() {
  if (mstp_) return mstp_->port();
  if (foreign_) return *foreign_;
  return *udp_;
}

Network_Port::~Network_Port() {
  if (mstp_ && !mstp_->failure().empty()) std::cerr << "warning: " << mstp_->failure() << "\n";
  if (!foreign_) return;
  if (!foreign_->renewal_failure().empty()) std::cerr << "warning: " << foreign_->renewal_failure() << "\n";
  const bacnet::Registration r = foreign_->unregister();
  if (!r.ok())
    std::cerr << "warning: " << r.message << "; the registration ends by itself after "
              << foreign_->options().ttl_seconds << " s\n";
}

std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace mosaicor::cli
