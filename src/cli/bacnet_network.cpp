/*
 * Declares the network options of the BACnet commands, turns them into client options and opens
 * the port a command talks through. Network_Port::open takes one of two ways: with MS/TP it fills
 * mstp_ and leaves session_ unopened, otherwise it opens session_, with a BBMD to register with if
 * one is named. link returns the port of whichever way was taken, so it is called after open has
 * returned nullopt. Failures are printed where they occur and come back as exit codes.
 */
#include "cli/bacnet_network.h"
#include "cli/number_option.h"

#include <algorithm>
#include <iostream>

#include "platform/program_start.h"

namespace mosaicor::cli {

void add_network_options(CLI::App& cmd, Network_Options& o) {
  cmd.add_option("--local", o.local, "Local address and port to send from (default 0.0.0.0:47808)");
  cmd.add_option("--timeout", o.timeout_seconds, "Seconds to wait for an answer (default 3)")
      ->check(number_in(0.05, 600.0));
  auto* bbmd = cmd.add_option("--bbmd", o.bbmd,
                              "Register with this BBMD as a foreign device, ADDRESS[:PORT]: broadcasts go through it");
  // The range keeps the number within the 16-bit field, and CLI11 refuses --ttl when --bbmd is not
  // given.
  cmd.add_option("--ttl", o.ttl_seconds, "Time to live of the BBMD registration in seconds, renewed at half (default 60)")
      ->check(number_in(1, 65535))
      ->needs(bbmd);
}

void add_in_flight_option(CLI::App& cmd, Network_Options& o) {
  cmd.add_option("--in-flight", o.in_flight,
                 "Requests waiting for answers at once, 1 to " + std::to_string(bacnet::kMaxInFlight) + " (default " +
                     std::to_string(bacnet::kDefaultInFlight) + ")")
      ->check(CLI::Range(1, bacnet::kMaxInFlight));
}

namespace {

std::optional<bacnet::Ip_Endpoint> local_endpoint(const Network_Options& o) {
  const Result<bacnet::Ip_Endpoint> local = platform::parse_endpoint(o.local, bacnet::kDefaultPort, true);
  if (!local) {
    std::cerr << local.error() << "\n";
    return std::nullopt;
  }
  return *local;
}

void say_port_failure(const std::string& why, const bacnet::Ip_Endpoint& local) {
  std::cerr << why << " (--local " << local.host_text() << ":0 lets the system choose a free port)\n";
}

}  // namespace

// The time-out is cut to whole milliseconds, so 0.05 s becomes 50. With MS/TP the smaller of the
// two limits holds: 8 requests in flight and 1 info frame give 1.
bacnet::Client_Options client_options(const Network_Options& o) {
  bacnet::Client_Options c = bacnet::client_options_for(
      std::chrono::milliseconds(static_cast<long>(o.timeout_seconds * 1000)), o.in_flight);
  if (o.mstp.used()) {
    c.max_apdu_code = mstp::kMstpMaxApduCode;
    // No more waiting than one token sends: a request queued behind others would spend its
    // time-out waiting for the token, and go again.
    c.max_in_flight = std::min(c.max_in_flight, o.mstp.max_info_frames);
  }
  return c;
}

std::optional<int> Network_Port::open(const Network_Options& o) {
  if (o.mstp.used()) {
    // The comma operator prints first and then makes the exit code the returned value; the other
    // error returns have the same form.
    if (o.bbmd) return std::cerr << "--bbmd is for BACnet/IP, not with --mstp\n", kExitFailed;
    Result<std::unique_ptr<platform::Mstp_Serial_Link>> link = open_mstp_link(o.mstp);
    if (!link) return std::cerr << link.error() << "\n", link.error_kind() == Error_Kind::Network ? kExitNoAnswer : kExitFailed;
    mstp_ = std::move(*link);
    return std::nullopt;
  }
  platform::Session_Setup setup;
  if (o.bbmd) {
    const auto parsed = platform::parse_endpoint(*o.bbmd, bacnet::kDefaultPort);
    if (!parsed) return std::cerr << "--bbmd: " << parsed.error() << "\n", kExitFailed;
    setup.bbmd = *parsed;
  }
  const std::optional<bacnet::Ip_Endpoint> local = local_endpoint(o);
  if (!local) return kExitFailed;
  setup.local_address = local->host_text();
  setup.local_port = local->port;
  setup.ttl_seconds = o.ttl_seconds;
  setup.client = client_options(o);
  // Kept for the destructor, which names the time in its warning and has no access to the options.
  ttl_seconds_ = o.ttl_seconds;
  const std::optional<platform::Session_Failure> failed = session_.open(setup);
  if (!failed) return std::nullopt;
  // Without a registration result, the local port itself failed to open.
  if (!failed->registration) return say_port_failure(failed->port, *local), kExitFailed;
  std::cerr << failed->registration->message << "\n";
  using O = bacnet::Registration::Outcome;
  const O outcome = failed->registration->outcome;
  return outcome == O::Refused ? kExitDeviceError : outcome == O::No_Answer ? kExitNoAnswer : kExitFailed;
}

bacnet::Datagram_Port& Network_Port::link() {
  if (mstp_) return mstp_->port();
  return session_.link();
}

// The body runs before the members are destroyed, so the MS/TP link can still be asked for its
// failure. close is also called when the session was never opened, as with MS/TP.
Network_Port::~Network_Port() {
  if (mstp_ && !mstp_->port().failure().empty()) std::cerr << "warning: " << mstp_->port().failure() << "\n";
  const platform::Session_End end = session_.close();
  if (!end.renewal_failure.empty()) std::cerr << "warning: " << end.renewal_failure << "\n";
  if (end.unregistered && !end.unregistered->ok())
    std::cerr << "warning: " << end.unregistered->message << "; the registration ends by itself after "
              << ttl_seconds_ << " s\n";
}

}  // namespace mosaicor::cli
