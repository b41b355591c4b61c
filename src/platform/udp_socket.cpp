/*
 * Opens IPv4 UDP sockets from a numeric address and a port. The three public ways in differ only
 * in the flags they pass to one shared routine, which parses the address, creates the socket and
 * then binds or connects it through the system's own steps.
 */
#include "platform/udp_socket.h"

#include "core/common/ip_endpoint.h"
#include "platform/udp_socket_system.h"

namespace mosaicor::platform {

// Numbers only: a name would go to the system's name server.
Result<std::uint32_t> resolve_ipv4(const std::string& host) {
  if (const std::optional<std::uint32_t> address = parse_ipv4_literal(host)) return *address;
  return Result<std::uint32_t>::failure("'" + host + "' is not an IPv4 address", Error_Kind::Refused);
}

Result<Udp_Socket> Udp_Socket::open(const std::string& address, std::uint16_t port, bool listen, bool shared) {
  using R = Result<Udp_Socket>;
  const Result<std::uint32_t> ip = resolve_ipv4(address);
  if (!ip) return R::failure(ip);
  Result<int> fd = udp_system::open_socket();
  if (!fd) return R::failure(fd);
  // From here the object owns the descriptor, so each failure below closes it on return, after the
  // error text has been built.
  Udp_Socket s(*fd);
  // Has to come before the bind, which is when address sharing is decided.
  if (shared && !udp_system::share_address(s.fd_))
    return R::failure(udp_system::system_error("cannot share " + Udp_Peer{*ip, port}.text()), Error_Kind::Network);
  if (!udp_system::bind_or_connect(s.fd_, *ip, port, listen))
    return R::failure(udp_system::system_error((listen ? "cannot listen on " : "cannot reach ") +
                                               Udp_Peer{*ip, port}.text()),
                      Error_Kind::Network);
  return s;
}

Result<Udp_Socket> Udp_Socket::bind(const std::string& address, std::uint16_t port) {
  return open(address, port, true);
}

Result<Udp_Socket> Udp_Socket::bind_shared(const std::string& address, std::uint16_t port) {
  return open(address, port, true, true);
}

Result<Udp_Socket> Udp_Socket::connect(const std::string& address, std::uint16_t port) {
  return open(address, port, false);
}

}  // namespace mosaicor::platform
