#include "platform/udp_socket.h"

#include <utility>

namespace mosaicor::platform {

// The updater and the simulator run on Linux; Windows builds get a socket that says so.
Result<std::uint32_t> resolve_ipv4(const std::string&) {
  return Result<std::uint32_t>::failure("UDP is not available in this build");
}
Result<Udp_Socket> Udp_Socket::bind(const std::string&, std::uint16_t) {
  return Result<Udp_Socket>::failure("UDP is not available in this build");
}
Result<Udp_Socket> Udp_Socket::connect(const std::string&, std::uint16_t) {
  return Result<Udp_Socket>::failure("UDP is not available in this build");
}
Result<Udp_Socket> Udp_Socket::open(const std::string&, std::uint16_t, bool) {
  return Result<Udp_Socket>::failure("UDP is not available in this build");
}
Udp_Socket::Udp_Socket(Udp_Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
Udp_Socket& Udp_Socket::operator=(Udp_Socket&& o) noexcept {
  std::swap(fd_, o.fd_);
  return *this;
}
Udp_Socket::~Udp_Socket() = default;
Status Udp_Socket::allow_broadcast() { return Status::failure("UDP is not available"); }
Result<Udp_Peer> Udp_Socket::local_peer() const {
  return Result<Udp_Peer>::failure("UDP is not available");
}
Status Udp_Socket::send(std::string_view) { return Status::failure("UDP is not available"); }
Status Udp_Socket::send_to(std::string_view, const Udp_Peer&) {
  return Status::failure("UDP is not available");
}
std::optional<Udp_Datagram> Udp_Socket::receive(std::chrono::milliseconds) { return std::nullopt; }

}  // namespace mosaicor::platform
