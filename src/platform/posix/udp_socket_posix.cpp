// UDP over BSD sockets.
#include "platform/udp_socket.h"
#include "platform/udp_socket_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mosaicor::platform {

using Clock = std::chrono::steady_clock;

namespace {

sockaddr_in socket_address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

std::uint32_t ipv4_of(const sockaddr* a) {
  return ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
}

}  // namespace

namespace udp_system {

Result<int> open_socket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Result<int>::failure(system_error("cannot open a UDP socket"), Error_Kind::Network);
  return fd;
}

// Has to be called before the socket is bound; set afterwards it does not help that bind.
bool share_address(int fd) {
  const int on = 1;
  return ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

// Connecting a UDP socket sends nothing: it fixes the peer, so send() needs no address and only
// that peer's datagrams are received.
bool bind_or_connect(int fd, std::uint32_t address, std::uint16_t port, bool listen) {
  const sockaddr_in sa = socket_address(address, port);
  const auto* a = reinterpret_cast<const sockaddr*>(&sa);
  return (listen ? ::bind(fd, a, sizeof sa) : ::connect(fd, a, sizeof sa)) == 0;
}

// Reads errno, so call it straight after the failed call, before anything else can change it.
std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace udp_system

using udp_system::system_error;

std::optional<std::uint32_t> broadcast_address_of(std::uint32_t local) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::uint32_t> found;
  for (const ifaddrs* i = list; i && !found; i = i->ifa_next) {
    if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET) continue;
    const std::uint32_t mask = ipv4_of(i->ifa_netmask);
    // A mask of all ones leaves no host bits, so such an interface has no broadcast address.
    // `local` need only lie in the same network, not be the interface's own address.
    if (mask == 0xFFFFFFFFu || (ipv4_of(i->ifa_addr) & mask) != (local & mask)) continue;
    found = local | ~mask;
  }
  ::freeifaddrs(list);
  return found;
}

// The source is left at -1, so its destructor does not close the descriptor that moved here.
Udp_Socket::Udp_Socket(Udp_Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }

Udp_Socket& Udp_Socket::operator=(Udp_Socket&& o) noexcept {
  // The descriptor held here before goes to `o`, whose destructor closes it.
  std::swap(fd_, o.fd_);
  return *this;
}

Udp_Socket::~Udp_Socket() {
  if (fd_ >= 0) ::close(fd_);
}

// Without this option the system refuses to send to a broadcast address.
Status Udp_Socket::allow_broadcast() {
  const int on = 1;
  if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    return Status::failure(system_error("cannot allow broadcasts"), Error_Kind::Network);
  return {};
}

// After binding to port 0 this is how to learn the port the system chose.
Result<Udp_Peer> Udp_Socket::local_peer() const {
  sockaddr_in sa{};
  socklen_t size = sizeof sa;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &size) != 0)
    return Result<Udp_Peer>::failure(system_error("cannot read the local address"), Error_Kind::Network);
  return Udp_Peer{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

Status Udp_Socket::send(std::string_view datagram) {
  // On a connected socket ECONNREFUSED reports that an earlier datagram found no listener, so it
  // does not count as a failure of this send.
  if (::send(fd_, datagram.data(), datagram.size(), 0) < 0 && errno != ECONNREFUSED)
    return Status::failure(system_error("send failed"), Error_Kind::Network);
  return {};
}

Status Udp_Socket::send_to(std::string_view datagram, const Udp_Peer& to) {
  const sockaddr_in sa = socket_address(to.address, to.port);
  if (::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&sa),
               sizeof sa) < 0)
    return Status::failure(system_error("send to " + to.text() + " failed"), Error_Kind::Network);
  return {};
}

// Waits for one datagram until a fixed deadline; signals and receive errors use up the time left
// rather than starting it again. A nullopt stands for a timeout as well as a failed poll.
std::optional<Udp_Datagram> Udp_Socket::receive(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd_, POLLIN, 0};
    // Clamped at 0 because poll takes a negative timeout as "wait forever".
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready == 0) return std::nullopt;
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready > 0) {
      // Larger than the biggest UDP payload over IPv4 (65,507 octets), so no datagram is cut off.
      char buffer[65536];
      sockaddr_in from{};
      socklen_t from_size = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0,
                                   reinterpret_cast<sockaddr*>(&from), &from_size);
      // Zero is a valid length: an empty datagram is returned with its sender, unlike the end of a
      // stream.
      if (n >= 0)
        return Udp_Datagram{std::string(buffer, static_cast<std::size_t>(n)),
                            {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}};
      // ECONNREFUSED: an earlier datagram found nobody listening; keep waiting.
    }
    // Keeps repeated errors from looping past the deadline.
    if (Clock::now() >= deadline) return std::nullopt;
  }
}

}  // namespace mosaicor::platform
