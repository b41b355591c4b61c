/*
 * Opens a session in two steps, binding a UDP port and then, if a BBMD is named, layering a
 * foreign-device registration over it; the registration uses the port, so udp_ is filled first.
 */
#include "platform/bacnet_session.h"

namespace mosaicor::platform {

namespace {

Result<Bacnet_Udp_Port> open_port(const Session_Setup& s) {
  Result<Bacnet_Udp_Port> port = Bacnet_Udp_Port::open(s.local_address, s.local_port);
  // A port that was already 0 gets no second try; otherwise the second try's error is the one the
  // caller sees.
  if (port || !s.any_port_when_taken || s.local_port == 0) return port;
  return Bacnet_Udp_Port::open(s.local_address, 0);
}

}  // namespace

std::optional<Session_Failure> Bacnet_Session::open(const Session_Setup& setup, const std::atomic<bool>* cancel) {
  Result<Bacnet_Udp_Port> port = open_port(setup);
  if (!port) return Session_Failure{port.error(), std::nullopt};
  udp_ = std::make_unique<Bacnet_Udp_Port>(std::move(*port));
  if (!setup.bbmd) return std::nullopt;
  Foreign_Registration r = register_foreign_device(*udp_, *setup.bbmd, setup.ttl_seconds, setup.client.timeout,
                                                   setup.client.retries, cancel);
  foreign_ = std::move(r.port);
  if (foreign_) return std::nullopt;
  // An empty port text beside a registration outcome means that the port did open; udp_ stays
  // bound.
  return Session_Failure{{}, std::move(r.outcome)};
}

bacnet::Datagram_Port& Bacnet_Session::link() {
  if (foreign_) return *foreign_;
  return *udp_;
}

Session_End Bacnet_Session::close() {
  if (!foreign_) return {};
  // Braces evaluate left to right, so the renewal failure is read before unregister() runs.
  Session_End end{foreign_->renewal_failure(), foreign_->unregister()};
  foreign_.reset();
  return end;
}

Bacnet_Session::~Bacnet_Session() = default;

}  // namespace mosaicor::platform
