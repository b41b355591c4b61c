#pragma once
// The BACnet client's datagram port over an MS/TP master node: the client sends BACnet/IP
// datagrams as ever, and their NPDUs cross the serial line unchanged. MS/TP stations appear
// to the client as endpoints whose address is the MAC and whose port is 0 (mac_endpoint);
// a broadcast datagram goes to MAC 255. The node runs while the client sends or waits.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/datagram_port.h"
#include "core/bacnet/message.h"
#include "core/common/result.h"
#include "core/mstp/master_node.h"

namespace mosaicor::mstp {

struct Received_Octets {
  std::string octets;  // empty when nothing came within the wait
  Clock::time_point at;
};

// What the data link needs of a serial port; the platform layer gives a real one, tests a fake.
class Byte_Link {
 public:
  virtual ~Byte_Link() = default;
  virtual Status write(std::string_view octets) = 0;
  // The octets that arrive within `wait`, stamped with the (monotonic) time they were read.
  virtual Result<Received_Octets> read(std::chrono::microseconds wait) = 0;
  virtual Clock::time_point now() const = 0;
};

// An MS/TP station as the client's endpoint, and back (nullopt for any other endpoint).
bacnet::Ip_Endpoint mac_endpoint(std::uint8_t mac);
std::optional<std::uint8_t> mac_of(const bacnet::Ip_Endpoint& endpoint);
// The largest APDU a device on MS/TP takes (480 octets: Max-APDU code 3).
inline constexpr std::uint8_t kMstpMaxApduCode = 3;
// "MAC 12" for an MS/TP station, else the address as Device_Address::text writes it.
std::string station_text(const bacnet::Device_Address& address);
// What a table row names the device by (the Slave ID column of an MS/TP project, the IP
// address of a BACnet/IP one): "12" for an MS/TP station, else the IP address.
std::string row_address_of(const bacnet::Device_Address& address);

// The node of a laptop on a trunk through a USB-RS485 adapter: the standard's times at
// `baud`, with the longest usage time-out it allows (an adapter hands octets over in bursts).
Node_Settings adapter_node_settings(std::uint8_t mac, std::uint32_t baud, std::uint8_t max_master = kMaxMasterMac,
                                    std::uint8_t max_info_frames = 1);

class Mstp_Port final : public bacnet::Datagram_Port {
 public:
  Mstp_Port(Byte_Link& link, const Node_Settings& settings);

  Status send(std::string_view bytes, const bacnet::Ip_Endpoint& to) override;
  std::optional<bacnet::Datagram> receive(std::chrono::milliseconds timeout) override;
  // Stations are MACs (port 0), MAC 255 the broadcast and never a device, nor this node's
  // own MAC; no BBMD, so no Forwarded-NPDU is believed.
  bacnet::Sender_Rule sender_rule() const override;

  // Runs the node until it has held the token once (joined the ring, or made one on a
  // silent line) and knows its successor (or is the sole master), `bound` has passed, the port failed or `cancel` is set. True when it
  // held the token and nothing failed.
  bool join(std::chrono::milliseconds bound, const std::atomic<bool>* cancel = nullptr);
  bool joined() const;
  // Runs the node on what has arrived and sends what is due, without waiting: for an event
  // loop that wakes on the port's readability and at node().next_deadline().
  void poll() { drive(link_.now()); }
  // Why the port stopped: the link failed, or another station has this MAC. Empty while fine.
  std::string failure() const;
  const Master_Node& node() const { return node_; }

 private:
  // Runs the node and the link until `until` or until an NPDU is there.
  void drive(Clock::time_point until);
  void write_due(Clock::time_point now);

  Byte_Link& link_;
  Master_Node node_;
  std::string link_error_;
};

}  // namespace mosaicor::mstp
