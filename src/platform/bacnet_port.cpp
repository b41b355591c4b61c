#include "platform/bacnet_port.h"

#include "core/common/integer_text.h"

namespace mosaicor::platform {

Result<Bacnet_Udp_Port> Bacnet_Udp_Port::open(const std::string& local_address, std::uint16_t local_port) {
  using R = Result<Bacnet_Udp_Port>;
  Result<Udp_Socket> socket = Udp_Socket::bind(local_address, local_port);
  if (!socket) return R::failure(socket);
  if (Status s = socket->allow_broadcast(); !s) return R::failure(s);
  // The address is read back from the bound socket because a requested port 0 is replaced by one
  // the system picks. It must happen before the socket is moved into the new object.
  const Result<Udp_Peer> local = socket->local_peer();
  if (!local) return R::failure(local);
  return Bacnet_Udp_Port(std::move(*socket), {local->address, local->port});
}

Status Bacnet_Udp_Port::send(std::string_view bytes, const bacnet::Ip_Endpoint& to) {
  return socket_.send_to(bytes, {to.address, to.port});
}

std::optional<bacnet::Datagram> Bacnet_Udp_Port::receive(std::chrono::milliseconds timeout) {
  std::optional<Udp_Datagram> d = socket_.receive(timeout);
  if (!d) return std::nullopt;
  return bacnet::Datagram{std::move(d->bytes), {d->from.address, d->from.port}};
}

bacnet::Sender_Rule Bacnet_Udp_Port::sender_rule() const {
  bacnet::Sender_Rule rule;
  if (local_.address != 0) rule.self = local_;
  return rule;
}

Result<bacnet::Ip_Endpoint> Bacnet_Udp_Port::seen_from(const bacnet::Ip_Endpoint& peer) const {
  using R = Result<bacnet::Ip_Endpoint>;
  if (local_.address != 0) return local_;
  // A connected socket sends nothing, but its address is the one the route takes.
  Result<Udp_Socket> probe = Udp_Socket::connect(peer.host_text(), peer.port);
  if (!probe) return R::failure(probe);
  const Result<Udp_Peer> chosen = probe->local_peer();
  if (!chosen) return R::failure(chosen);
  // The probe has a port of its own, so just its address is used and the port comes from the bound
  // socket.
  return bacnet::Ip_Endpoint{chosen->address, local_.port};
}

Result<bacnet::Ip_Endpoint> parse_endpoint(const std::string& text, std::uint16_t default_port, bool local) {
  using R = Result<bacnet::Ip_Endpoint>;
  std::string host = text;
  std::uint16_t port = default_port;
  if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    if (!is_integer_in(text.substr(colon + 1), local ? 0 : 1, 65535))
      return R::failure("'" + text + "': the port must be a number from " + (local ? "0" : "1") + " to 65535",
                        Error_Kind::Refused);
    port = static_cast<std::uint16_t>(*read_integer(text.substr(colon + 1)));
  }
  if (host.empty()) return R::failure("'" + text + "': no address", Error_Kind::Refused);
  const Result<std::uint32_t> address = resolve_ipv4(host);
  if (!address) return R::failure(address);
  return bacnet::Ip_Endpoint{*address, port};
}

Foreign_Registration register_foreign_device(Bacnet_Udp_Port& udp, const bacnet::Ip_Endpoint& bbmd,
                                             std::uint16_t ttl_seconds, std::chrono::milliseconds attempt_timeout,
                                             int retries, const std::atomic<bool>* cancel) {
  using O = bacnet::Registration::Outcome;
  const Result<bacnet::Ip_Endpoint> self = udp.seen_from(bbmd);
  if (!self) return {nullptr, {O::Send_Failed, "the BBMD at " + bbmd.text() + " cannot be reached: " + self.error()}};
  auto port = std::make_unique<bacnet::Foreign_Device_Port>(
      udp, bacnet::Foreign_Device_Options{bbmd, ttl_seconds, *self, attempt_timeout, retries});
  bacnet::Registration outcome = port->register_device(cancel);
  // The outcome is a separate object, so it still tells the reason after a failed registration has
  // dropped its port.
  if (!outcome.ok()) port.reset();
  return {std::move(port), std::move(outcome)};
}

}  // namespace mosaicor::platform
