#include "platform/udp_socket.h"

#include "core/common/ip_endpoint.h"

namespace mosaicor::platform {

// Numbers only: a name would go to the system's name server.
Result<std::uint32_t> resolve_ipv4(const std::string& host) {
  if (const std::optional<std::uint32_t> address = parse_ipv4_literal(host)) return *address;
  return Result<std::uint32_t>::failure("'" + host + "' is not an IPv4 address", Error_Kind::Refused);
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
