#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/ip_endpoint.h"
#include "core/common/result.h"

namespace mosaicor::platform {

// An IPv4 address and port, in host order.
using Udp_Peer = Ip_Endpoint;

struct Udp_Datagram {
  std::string bytes;
  Udp_Peer from;
};

// A UDP socket over IPv4: bound to a local address (the simulator, the BACnet client; port 0
// lets the system choose) or connected to one peer (the updater). Closed when the object dies.
class Udp_Socket {
 public:
  // Listens on address:port; the address is a dotted IPv4 address.
  static Result<Udp_Socket> bind(const std::string& address, std::uint16_t port);
  // Listens on address:port beside the other sockets that bind it this way, in this program or
  // another (SO_REUSEADDR): a broadcast address that several programs on one machine share,
  // each receiving every broadcast to it.
  static Result<Udp_Socket> bind_shared(const std::string& address, std::uint16_t port);
  // Talks to address:port only: datagrams from anyone else are not received.
  static Result<Udp_Socket> connect(const std::string& address, std::uint16_t port);

  Udp_Socket(Udp_Socket&& other) noexcept;
  Udp_Socket& operator=(Udp_Socket&& other) noexcept;
  Udp_Socket(const Udp_Socket&) = delete;
  Udp_Socket& operator=(const Udp_Socket&) = delete;
  ~Udp_Socket();

  // Lets datagrams go to broadcast addresses (off by default).
  Status allow_broadcast();
  // The address and port the socket is bound to (the port the system chose for port 0).
  Result<Udp_Peer> local_peer() const;

  Status send(std::string_view datagram);  // connected sockets
  Status send_to(std::string_view datagram, const Udp_Peer& to);
  // The next datagram within `timeout`; nullopt when none arrives. A refusal reported by
  // the network (nobody listening on the peer's port) counts as no datagram.
  std::optional<Udp_Datagram> receive(std::chrono::milliseconds timeout);
  // The descriptor, for an event loop that waits on several sockets at once.
  int native_handle() const { return fd_; }

 private:
  explicit Udp_Socket(int fd) : fd_(fd) {}
  static Result<Udp_Socket> open(const std::string& address, std::uint16_t port, bool listen, bool shared = false);
  int fd_ = -1;
};

// The broadcast address of the network a local address is on (the address of the interface
// whose network holds it, with every host bit set: 127.255.255.255 for 127.0.0.5 on a
// loopback of 127.0.0.1/8); nullopt when no interface's network holds it, or the system
// does not say.
std::optional<std::uint32_t> broadcast_address_of(std::uint32_t local);

// A dotted IPv4 address (parse_ipv4_literal); anything else is "not an IPv4 address".
Result<std::uint32_t> resolve_ipv4(const std::string& host);

}  // namespace mosaicor::platform
