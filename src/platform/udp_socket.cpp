#include "platform/udp_socket.h"

namespace mosaicor::platform {

Result<Udp_Socket> Udp_Socket::bind(const std::string& address, std::uint16_t port) {
  return open(address, port, true);
}

Result<Udp_Socket> Udp_Socket::connect(const std::string& address, std::uint16_t port) {
  return open(address, port, false);
}

}  // namespace mosaicor::platform
