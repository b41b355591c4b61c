#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <memory>
#include <string>

#include "core/bacnet/client.h"
#include "core/bacnet/network_route.h"
#include "core/bacnet/sender_rule.h"
#include "core/common/result.h"
#include "platform/mstp_link.h"
#include "platform/udp_socket.h"
#include "core/twin/twin_engine.h"

namespace mosaicor::sim {

// The twin's BACnet/IP side on one UDP socket: as a master it sends the engine's due
// ReadProperty and WriteProperty requests to the rows' devices and hands the answers back
// (each request waits at most the answer time-out; a row is asked again at its next poll);
// as a device it answers Who-Is, ReadProperty and ReadPropertyMultiple of its own Device
// object (twin/device_object.h). A Who-Is broadcast on its network arrives on a second socket,
// bound shared to that network's broadcast address so that several twins on one machine each
// get it, and one to the limited broadcast 255.255.255.255 (a POSIX socket bound to an
// address receives neither); every answer leaves from the twin's own address. On MS/TP (open_mstp) the same
// requests and answers cross a master node on a serial port, the rows' devices being MACs.
// Runs on the event loop's thread; never blocks.
class Bacnet_Side {
 public:
  static Result<std::unique_ptr<Bacnet_Side>> open(twin::Twin_Engine& engine, const std::string& address,
                                                   std::uint16_t port);
  // The twin as a master node on an MS/TP trunk through `link` (joined as the loop runs).
  static std::unique_ptr<Bacnet_Side> open_mstp(twin::Twin_Engine& engine,
                                                std::unique_ptr<platform::Mstp_Serial_Link> link);
  // The sockets (or the serial port) the event loop waits on.
  std::vector<int> native_handles() const;
  // When the loop must call tick at the latest: the MS/TP node's next timer (else never).
  std::optional<twin::Time> wake_at() const;
  // What the opening could not do (no broadcast socket), for the log.
  const std::vector<std::string>& notes() const { return notes_; }
  // Handles every datagram waiting on the sockets.
  void receive(twin::Time now);
  // Sends what is due and gives up on requests whose time is over.
  void tick(twin::Time now);

 private:
  Bacnet_Side(twin::Twin_Engine& engine, platform::Udp_Socket socket, bacnet::Sender_Rule senders);
  Bacnet_Side(twin::Twin_Engine& engine, std::unique_ptr<platform::Mstp_Serial_Link> link);
  void receive_mstp(twin::Time now);
  void take(const bacnet::Datagram& d, twin::Time now);
  struct Pending {
    bool write = false;
    int row = 0;
    twin::Time deadline;
    bacnet::Confirmed_Request asked;
    std::string ignored;  // why the asked device's last answer under this invoke id was not taken
  };
  void answer_as_device(const bacnet::Message& m, const platform::Udp_Peer& from);
  void answer_property(const bacnet::Apdu& a, const std::function<void(const bacnet::Apdu&)>& reply);
  void receive_broadcasts();
  void take_answer(const bacnet::Message& m, twin::Time now);
  void router_rejected(const bacnet::Router_Rejection& r, const bacnet::Ip_Endpoint& router, twin::Time now);
  void ask(bool write, int row, const bacnet::Confirmed_Request& request, twin::Time deadline, twin::Time now);
  bool send(const std::string& datagram, std::uint32_t address, std::uint16_t port);
  int free_invoke_id();

  twin::Twin_Engine& engine_;
  std::optional<platform::Udp_Socket> socket_;               // BACnet/IP
  std::unique_ptr<platform::Mstp_Serial_Link> serial_;       // or MS/TP
  std::uint8_t max_apdu_code_ = 5;  // the largest answer taken: 1476 octets on BACnet/IP, 480 on MS/TP
  std::uint16_t device_port_ = 0;   // the rows' devices' UDP port (0: MS/TP, the address is the MAC)
  // Whose answers are believed, whose requests answered: no BBMD, never its own endpoint
  // (`self`, from which no broadcast is taken either).
  bacnet::Sender_Rule senders_;
  std::vector<platform::Udp_Socket> broadcast_sockets_;
  std::vector<std::string> notes_;
  std::map<std::uint8_t, Pending> pending_;  // by invoke id
  std::uint8_t next_invoke_ = 0;
};

}  // namespace mosaicor::sim
