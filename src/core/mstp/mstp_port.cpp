/*
 * Carries the BACnet client's datagrams over a serial line by stepping an MS/TP node by hand.
 * Sending takes the NPDU out of its BVLC envelope and queues it in the node; receiving wraps what
 * the node took in into a fresh envelope. Both advance the node through drive, as join and poll
 * do: it runs the node, writes what is due and reads octets until the next timer. The node
 * therefore makes no progress between calls. The first link error stays in link_error_ and ends
 * all further reading and writing.
 */
#include "core/mstp/mstp_port.h"

#include <algorithm>

#include "core/bacnet/npdu.h"

namespace mosaicor::mstp {

using std::chrono::microseconds;
using std::chrono::milliseconds;

bacnet::Ip_Endpoint mac_endpoint(std::uint8_t mac) { return bacnet::Ip_Endpoint{mac, 0}; }

// Port 0 marks a station: address 12 with port 0 gives 12, while address 256, or any other port,
// gives nullopt. 255 passes as well, so the result may be the broadcast MAC.
std::optional<std::uint8_t> mac_of(const bacnet::Ip_Endpoint& endpoint) {
  if (endpoint.port != 0 || endpoint.address > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(endpoint.address);
}

bacnet::Sender_Rule Mstp_Port::sender_rule() const {
  bacnet::Sender_Rule rule;
  rule.self = mac_endpoint(node_.settings().mac);
  rule.link_broadcast_mac = kBroadcastMac;
  return rule;
}

std::string station_text(const bacnet::Device_Address& address) {
  if (const std::optional<std::uint8_t> mac = mac_of(address.ip)) return "MAC " + std::to_string(*mac);
  return address.text();
}

std::string row_address_of(const bacnet::Device_Address& address) {
  if (const std::optional<std::uint8_t> mac = mac_of(address.ip)) return std::to_string(*mac);
  return address.ip.host_text();
}

Node_Settings adapter_node_settings(std::uint8_t mac, std::uint32_t baud, std::uint8_t max_master,
                                    std::uint8_t max_info_frames) {
  Node_Settings s;
  s.mac = mac;
  s.max_master = max_master;
  s.max_info_frames = max_info_frames;
  s.timing = timing_for_baud(baud, milliseconds(100));
  return s;
}

Mstp_Port::Mstp_Port(Byte_Link& link, const Node_Settings& settings) : link_(link), node_(settings, link.now()) {}

std::string Mstp_Port::failure() const {
  // The link error is kept for good, whereas the MAC conflict is asked of the node anew on each
  // call.
  if (!link_error_.empty()) return link_error_;
  if (node_.duplicate_mac())
    return "another MS/TP station sends with MAC " + std::to_string(node_.settings().mac) +
           " (this station's own): choose a free MAC";
  return {};
}

bool Mstp_Port::joined() const {
  // Held the token once and found its successor (or is alone): from now on the token comes
  // round at the ring's pace, and what is queued goes out within a round.
  const Node_Counts& c = node_.counts();
  // With MAC 5, a next station of 5 means that no successor is known yet, so it counts as joined
  // only when the node is sole master.
  return failure().empty() && c.tokens_received + c.tokens_generated > 0 &&
         (node_.next_station() != node_.settings().mac || node_.sole_master());
}

Status Mstp_Port::send(std::string_view bytes, const bacnet::Ip_Endpoint& to) {
  if (std::string why = failure(); !why.empty()) return Status::failure(why, Error_Kind::Network);
  const std::optional<bacnet::Bvlc_Frame> frame = bacnet::decode_bvlc(bytes);
  if (!frame || (frame->function != bacnet::Bvlc_Function::Original_Unicast &&
                 frame->function != bacnet::Bvlc_Function::Original_Broadcast))
    return Status::failure("only BACnet messages cross an MS/TP line", Error_Kind::Refused);
  const bool broadcast = frame->function == bacnet::Bvlc_Function::Original_Broadcast;
  // A broadcast takes its MAC from the BVLC function and ignores `to`, so it goes out even when
  // that endpoint is no station.
  const std::optional<std::uint8_t> mac = broadcast ? std::optional<std::uint8_t>(kBroadcastMac) : mac_of(to);
  if (!mac) return Status::failure(to.text() + " is no MS/TP station", Error_Kind::Refused);
  if (frame->npdu.size() > kMaxData)
    return Status::failure("a message of " + std::to_string(frame->npdu.size()) + " octets is longer than an MS/TP frame carries (" +
                               std::to_string(kMaxData) + ")",
                           Error_Kind::Refused);
  // An NPDU that does not decode is still queued, marked as expecting no reply.
  const std::optional<bacnet::Npdu> npdu = bacnet::decode_npdu(frame->npdu);
  if (!node_.queue(*mac, std::string(frame->npdu), npdu && npdu->expecting_reply))
    return Status::failure("the MS/TP send queue is full (the token does not come round)", Error_Kind::Network);
  // `until` is already reached, so the read inside does not wait. If the node may not transmit
  // yet, the message stays queued for a later drive.
  drive(link_.now());
  return {};
}

std::optional<bacnet::Datagram> Mstp_Port::receive(milliseconds timeout) {
  const Clock::time_point deadline = link_.now() + timeout;
  for (;;) {
    // Looked at before the deadline and the failure, so that an NPDU taken in before the link
    // broke still reaches the client.
    if (std::optional<Received_Npdu> r = node_.take_received()) {
      const auto function = r->broadcast ? bacnet::Bvlc_Function::Original_Broadcast : bacnet::Bvlc_Function::Original_Unicast;
      return bacnet::Datagram{bacnet::encode_bvlc(function, r->npdu), mac_endpoint(r->source)};
    }
    if (link_.now() >= deadline || !failure().empty()) return std::nullopt;
    drive(deadline);
  }
}

bool Mstp_Port::join(milliseconds bound, const std::atomic<bool>* cancel) {
  const Clock::time_point deadline = link_.now() + bound;
  // Each drive ends after about 100 ms at the latest, which bounds how late a set `cancel` is
  // noticed on a quiet line.
  while (!joined() && failure().empty() && !(cancel && cancel->load()) && link_.now() < deadline)
    drive(std::min(deadline, link_.now() + milliseconds(100)));
  return joined();
}

void Mstp_Port::write_due(Clock::time_point now) {
  while (link_error_.empty()) {
    // Asked repeatedly with the same `now`, until the node has nothing more due at that moment or
    // a write fails.
    std::optional<Transmission> t = node_.take_transmission(now);
    if (!t) return;
    if (Status s = link_.write(t->octets); !s) link_error_ = s.error();
  }
}

void Mstp_Port::drive(Clock::time_point until) {
  // One round: what is due goes out, then octets are awaited until the node's next timer
  // (a transmission's turnaround among them) or `until`.
  if (!link_error_.empty()) return;
  Clock::time_point now = link_.now();
  node_.run(now);
  write_due(now);
  // Writing may have taken time; with the old `now` the wait would run past the node's timer.
  now = link_.now();
  const Clock::time_point wake = std::min(until, node_.next_deadline());
  // Rounded up, so 1.2 µs becomes 2 µs: rounding down would end the wait before the timer is due
  // and lead to rounds of zero waits. A timer already past gives zero.
  const microseconds wait = wake > now ? std::chrono::ceil<microseconds>(wake - now) : microseconds(0);
  if (!link_error_.empty()) return;
  Result<Received_Octets> r = link_.read(wait);
  if (!r) {
    link_error_ = r.error();
    return;
  }
  // The octets go in with their own read time before the timers run again, so that the node does
  // not take a line that has just spoken for a silent one.
  if (!r->octets.empty()) node_.receive(r->octets, r->at);
  now = link_.now();
  node_.run(now);
  write_due(now);
}

}  // namespace mosaicor::mstp
