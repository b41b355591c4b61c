// UDP over Winsock.
#include "platform/udp_socket.h"
#include "platform/udp_socket_system.h"

#include <algorithm>
#include <utility>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>

#include "platform/windows/win32_text.h"

namespace mosaicor::platform {

namespace {

sockaddr_in socket_address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

// Winsock wants its start once per process before any other call.
bool winsock_started() {
  // The static's initialiser runs once even when several threads arrive together, and its result
  // is kept, so a failed start is not tried again.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

SOCKET as_socket(int fd) { return static_cast<SOCKET>(fd); }

}  // namespace

namespace udp_system {

// Every socket of this layer starts here, which puts the Winsock start ahead of the other calls.
// The socket is handed on as an int, where a negative value means none.
Result<int> open_socket() {
  if (!winsock_started()) return Result<int>::failure("cannot start Winsock", Error_Kind::Network);
  const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return Result<int>::failure(system_error("cannot open a UDP socket"), Error_Kind::Network);
  // Without this, an ICMP "port unreachable" for an earlier datagram makes the next receive
  // fail (WSAECONNRESET) on Windows; a refusal counts as no datagram, as on other systems.
  BOOL report_refusals = FALSE;
  DWORD ignored = 0;
  // The result is not checked: if the option is refused, send() and receive() still pass over
  // WSAECONNRESET themselves.
  WSAIoctl(s, SIO_UDP_CONNRESET, &report_refusals, sizeof report_refusals, nullptr, 0, &ignored, nullptr,
           nullptr);
  return static_cast<int>(s);
}

// Has an effect on the bind only when it is called before it.
bool share_address(int fd) {
  const BOOL on = TRUE;
  return ::setsockopt(as_socket(fd), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

// On a UDP socket, connect sends nothing: it fixes the peer, so send() needs no address and
// datagrams from other senders are not delivered.
bool bind_or_connect(int fd, std::uint32_t address, std::uint16_t port, bool listen) {
  const sockaddr_in sa = socket_address(address, port);
  const auto* a = reinterpret_cast<const sockaddr*>(&sa);
  return (listen ? ::bind(as_socket(fd), a, sizeof sa) : ::connect(as_socket(fd), a, sizeof sa)) == 0;
}

// Must be called straight after the failed call, before another Winsock call replaces the error
// code.
std::string system_error(const std::string& what) { return what + ": " + system_message(WSAGetLastError()); }

}  // namespace udp_system

using udp_system::system_error;

// Only the gateway twin asks, and it is not built for Windows.
std::optional<std::uint32_t> broadcast_address_of(std::uint32_t) { return std::nullopt; }

// The source is left with -1, so its destructor does not close the socket that has moved.
Udp_Socket::Udp_Socket(Udp_Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }

// The swap hands this object's old socket to the source, whose destructor closes it.
Udp_Socket& Udp_Socket::operator=(Udp_Socket&& o) noexcept {
  std::swap(fd_, o.fd_);
  return *this;
}

Udp_Socket::~Udp_Socket() {
  if (fd_ >= 0) ::closesocket(as_socket(fd_));
}

Status Udp_Socket::allow_broadcast() {
  // Without this option Winsock refuses to send to a broadcast address.
  const BOOL on = TRUE;
  if (::setsockopt(as_socket(fd_), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0)
    return Status::failure(system_error("cannot allow broadcasts"), Error_Kind::Network);
  return {};
}

// Tells the port the system chose after a bind to port 0. A socket bound to every address reports
// address 0.
Result<Udp_Peer> Udp_Socket::local_peer() const {
  sockaddr_in sa{};
  int size = sizeof sa;
  if (::getsockname(as_socket(fd_), reinterpret_cast<sockaddr*>(&sa), &size) != 0)
    return Result<Udp_Peer>::failure(system_error("cannot read the local address"), Error_Kind::Network);
  return Udp_Peer{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

// Needs a connected socket. WSAECONNRESET concerns an earlier datagram that was refused, so it
// does not count as a failure to send.
Status Udp_Socket::send(std::string_view datagram) {
  if (::send(as_socket(fd_), datagram.data(), static_cast<int>(datagram.size()), 0) == SOCKET_ERROR &&
      WSAGetLastError() != WSAECONNRESET)
    return Status::failure(system_error("send failed"), Error_Kind::Network);
  return {};
}

Status Udp_Socket::send_to(std::string_view datagram, const Udp_Peer& to) {
  const sockaddr_in sa = socket_address(to.address, to.port);
  if (::sendto(as_socket(fd_), datagram.data(), static_cast<int>(datagram.size()), 0,
               reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == SOCKET_ERROR)
    return Status::failure(system_error("send to " + to.text() + " failed"), Error_Kind::Network);
  return {};
}

// Returns one datagram, or nothing once the timeout has passed. The deadline is fixed at the
// start, so a refusal does not extend the wait: with 100 ms given and a refusal after 30, the next
// poll waits about 70. A timeout of zero polls once.
std::optional<Udp_Datagram> Udp_Socket::receive(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    WSAPOLLFD p{as_socket(fd_), POLLRDNORM, 0};
    const int ready = ::WSAPoll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    // A failed poll is treated like a timeout.
    if (ready <= 0) return std::nullopt;
    // Larger than the biggest UDP payload over IPv4 (65507 octets), so no datagram is cut short.
    char buffer[65536];
    sockaddr_in from{};
    int from_size = sizeof from;
    const int n = ::recvfrom(as_socket(fd_), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                             &from_size);
    // Zero is a valid result: an empty datagram, not a closed connection.
    if (n >= 0)
      return Udp_Datagram{std::string(buffer, static_cast<std::size_t>(n)),
                          {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}};
    // WSAECONNRESET: an earlier datagram found nobody listening; keep waiting.
    if (Clock::now() >= deadline) return std::nullopt;
  }
}

}  // namespace mosaicor::platform
