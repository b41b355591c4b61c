#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/bacnet/datagram_port.h"
#include "core/bacnet/foreign_device.h"
#include "core/common/result.h"
#include "platform/udp_socket.h"

namespace mosaicor::platform {

// The BACnet client's datagram port: a UDP socket bound to a local address and port
// (0.0.0.0 and 47808 by default, port 0 lets the system choose), allowed to broadcast.
class Bacnet_Udp_Port final : public bacnet::Datagram_Port {
 public:
  static Result<Bacnet_Udp_Port> open(const std::string& local_address, std::uint16_t local_port);

  Status send(std::string_view bytes, const bacnet::Ip_Endpoint& to) override;
  std::optional<bacnet::Datagram> receive(std::chrono::milliseconds timeout) override;
  // Its own endpoint is no device, when bound to one address.
  bacnet::Sender_Rule sender_rule() const override;
  bacnet::Ip_Endpoint local() const { return local_; }
  // This port as `peer` sees it: the bound address, or for a port bound to every local
  // address (0.0.0.0) the one the system sends from toward `peer`; the bound port.
  Result<bacnet::Ip_Endpoint> seen_from(const bacnet::Ip_Endpoint& peer) const;

 private:
  Bacnet_Udp_Port(Udp_Socket socket, bacnet::Ip_Endpoint local) : socket_(std::move(socket)), local_(local) {}
  Udp_Socket socket_;
  bacnet::Ip_Endpoint local_;
};

// "ADDRESS" or "ADDRESS:PORT" (a dotted IPv4 address, never a name) as an endpoint; the port
// defaults to `default_port`. Port 0 (the system chooses) only for a local endpoint.
Result<bacnet::Ip_Endpoint> parse_endpoint(const std::string& text, std::uint16_t default_port,
                                           bool local = false);

// A registration with a BBMD as a foreign device over `udp`, which must outlive `port`.
struct Foreign_Registration {
  std::unique_ptr<bacnet::Foreign_Device_Port> port;  // null unless the BBMD confirmed it
  bacnet::Registration outcome;
};
// Registers `udp` (under the address the BBMD sees it by) with `bbmd` for `ttl_seconds`.
Foreign_Registration register_foreign_device(Bacnet_Udp_Port& udp, const bacnet::Ip_Endpoint& bbmd,
                                             std::uint16_t ttl_seconds, std::chrono::milliseconds attempt_timeout,
                                             int retries, const std::atomic<bool>* cancel = nullptr);

}  // namespace mosaicor::platform
