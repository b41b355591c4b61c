/*
 * Joins the twin engine to a BACnet network, over UDP sockets or an MS/TP serial link, in two
 * roles. As a client, tick() sends a ReadProperty or WriteProperty for each row the engine says is
 * due and keeps it in pending_ under its invoke id, until an answer, a router's rejection or the
 * deadline removes it and the row's result goes to the engine. As a device, it answers requests
 * about the twin itself. The caller's loop drives both: native_handles() says what to wait on,
 * wake_at() when to come back, and take() separates requests from answers.
 */
#include "sim/bacnet_side.h"

#include <algorithm>
#include <type_traits>

#include "core/bacnet/answer_check.h"
#include "core/bacnet/apdu.h"
#include "core/bacnet/client.h"
#include "core/bacnet/message.h"
#include "core/bacnet/network_route.h"
#include "core/bacnet/services.h"
#include "core/editors/bacnet_table_names.h"
#include "core/twin/bacnet_values.h"
#include "core/twin/device_object.h"

namespace mosaicor::sim {
namespace {

using namespace std::chrono_literals;

bacnet::Ip_Endpoint endpoint(const platform::Udp_Peer& p) { return {p.address, p.port}; }

// Joins the outcome's standard text and the detail, when there is one, as "text: message".
std::string failure_text(bacnet::Outcome o, const bacnet::Error_Info& e, std::uint8_t reason, const std::string& message) {
  const std::string text = bacnet::outcome_text(o, e, reason);
  return message.empty() ? text : text + ": " + message;
}

}  // namespace

// Only a failure to bind the main socket makes open() fail. Trouble with the broadcast sockets
// becomes a note, and the side still works for requests sent to it directly.
Result<std::unique_ptr<Bacnet_Side>> Bacnet_Side::open(twin::Twin_Engine& engine, const std::string& address,
                                                       std::uint16_t port) {
  Result<platform::Udp_Socket> socket = platform::Udp_Socket::bind(address, port);
  if (!socket) return Result<std::unique_ptr<Bacnet_Side>>::failure("BACnet side: " + socket.error(),
                                                                    socket.error_kind());
  bacnet::Sender_Rule senders;
  // A socket bound to every address reports address 0, which no sender has, so self stays unset
  // then and the check against the twin's own broadcasts does not apply.
  if (const Result<platform::Udp_Peer> self = socket->local_peer(); self && self->address != 0) senders.self = endpoint(*self);
  std::unique_ptr<Bacnet_Side> side(new Bacnet_Side(engine, std::move(*socket), std::move(senders)));
  const std::optional<std::uint32_t> ip = parse_ipv4_literal(address);
  if (ip && *ip != 0) {  // bound to every address, the socket receives broadcasts itself
    const std::optional<std::uint32_t> broadcast = platform::broadcast_address_of(*ip);
    Result<platform::Udp_Socket> shared =
        broadcast ? platform::Udp_Socket::bind_shared(Ip_Endpoint{*broadcast, 0}.host_text(), port)
                  : Result<platform::Udp_Socket>::failure("no interface's network holds " + address,
                                                          Error_Kind::Network);
    // The broadcast address is recorded even if its socket cannot be bound, since the sender rule
    // uses it independently of that socket.
    if (broadcast) side->senders_.broadcasts.push_back(*broadcast);
    if (shared) side->broadcast_sockets_.push_back(std::move(*shared));
    else side->notes_.push_back("broadcast Who-Is not received: " + shared.error());
#ifndef _WIN32  // Windows gives a socket bound to the interface's address its broadcasts itself
    if (Result<platform::Udp_Socket> limited = platform::Udp_Socket::bind_shared("255.255.255.255", port))
      side->broadcast_sockets_.push_back(std::move(*limited));
    else side->notes_.push_back("Who-Is to 255.255.255.255 not received: " + limited.error());
#endif
  }
  return side;
}

std::unique_ptr<Bacnet_Side> Bacnet_Side::open_mstp(twin::Twin_Engine& engine,
                                                    std::unique_ptr<platform::Mstp_Serial_Link> link) {
  return std::unique_ptr<Bacnet_Side>(new Bacnet_Side(engine, std::move(link)));
}

// The handles are borrowed for waiting and still belong to this object. The main socket comes
// first, then the broadcast sockets.
std::vector<int> Bacnet_Side::native_handles() const {
#ifdef _WIN32
  if (serial_) return {};  // a COM port's HANDLE is no socket: the loop wakes for it (wake_at)
#else
  if (serial_) return {static_cast<int>(serial_->native_handle())};
#endif
  std::vector<int> handles{socket_->native_handle()};
  for (const platform::Udp_Socket& b : broadcast_sockets_) handles.push_back(b.native_handle());
  return handles;
}

// With UDP there is nothing to wake for here, as the sockets themselves wake the loop. On a serial
// link the node's next timer sets the time.
std::optional<twin::Time> Bacnet_Side::wake_at() const {
  // The node's deadline is returned as the engine's time, which is only valid while both use the
  // same clock.
  static_assert(std::is_same_v<mstp::Clock, twin::Clock>);
  if (!serial_) return std::nullopt;
  const twin::Time timer = serial_->port().node().next_deadline();
#ifdef _WIN32
  // With no handle to wait on, this bounds how long octets can lie unread: a timer 10 ms away
  // still gives 2 ms, one due in 1 ms gives 1 ms.
  return std::min(timer, twin::Clock::now() + 2ms);  // what came on the port is read this often
#else
  return timer;
#endif
}

Bacnet_Side::Bacnet_Side(twin::Twin_Engine& engine, platform::Udp_Socket socket, bacnet::Sender_Rule senders)
    : engine_(engine), socket_(std::move(socket)), device_port_(engine.banks().settings.bacnet_port),
      senders_(std::move(senders)) {}

// senders_ is built from serial_, because link is empty after the move. Members are initialised in
// the order the class declares them, so serial_ has to be declared before senders_.
Bacnet_Side::Bacnet_Side(twin::Twin_Engine& engine, std::unique_ptr<platform::Mstp_Serial_Link> link)
    : engine_(engine), serial_(std::move(link)), max_apdu_code_(mstp::kMstpMaxApduCode),
      senders_(serial_->port().sender_rule()) {}

// The one way out for both kinds of link, used by requests, by answers and by replies within an
// exchange. It reports only success or failure; ask() fetches the serial port's reason separately.
bool Bacnet_Side::send(const std::string& datagram, std::uint32_t address, std::uint16_t port) {
  if (serial_) return static_cast<bool>(serial_->port().send(datagram, bacnet::Ip_Endpoint{address, port}));
  return static_cast<bool>(socket_->send_to(datagram, platform::Udp_Peer{address, port}));
}

// Searches from the id after the last one given out, so a finished request's id is not reused at
// once and a late answer is less likely to meet a new request. The cast wraps the count: with 254
// and 255 pending and next_invoke_ at 254, the third try gives 256, which is 0. It returns -1 when
// all 256 are taken.
int Bacnet_Side::free_invoke_id() {
  for (int i = 0; i < 256; ++i) {
    const auto id = static_cast<std::uint8_t>(next_invoke_ + i);
    if (!pending_.count(id)) {
      next_invoke_ = static_cast<std::uint8_t>(id + 1);
      return id;
    }
  }
  return -1;
}

// Needs a free invoke id, which tick() provides for by limiting how many requests it asks the
// engine for.
void Bacnet_Side::ask(bool write, int row, const bacnet::Confirmed_Request& request, twin::Time deadline,
                      twin::Time now) {
  const auto id = static_cast<std::uint8_t>(free_invoke_id());
  const std::string datagram =
      bacnet::encode_message(bacnet::confirmed_request(id, request.service, request.data, max_apdu_code_), request.to.routed);
  // A request that could not be sent fails its row at once and is never filed, so it takes up no
  // slot and no invoke id.
  if (!send(datagram, request.to.ip.address, request.to.ip.port)) {
    std::string why = "cannot send to " + mstp::station_text(request.to);
    if (serial_ && !serial_->port().failure().empty()) why += ": " + serial_->port().failure();
    if (write) engine_.write_failed(row, why, now);
    else engine_.read_failed(row, why, now);
    return;
  }
  // The whole request is kept, because answers and router rejections are later matched against its
  // address, service and data.
  pending_[id] = {write, row, deadline, request, {}};
}

// The order matters: what has arrived on the serial line is taken before deadlines are checked, so
// an answer already there still counts, and expired requests are removed before new ones are asked
// for, so their slots are free again in the same tick.
void Bacnet_Side::tick(twin::Time now) {
  if (serial_) receive_mstp(now);  // the node's timers run whether or not octets came
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (now < it->second.deadline) {
      ++it;
      continue;
    }
    // If answers came from the right address but did not match, the last mismatch is named, which
    // tells a silent device from one that answers wrongly.
    const std::string why =
        it->second.ignored.empty() ? "no answer" : "no answer (ignored an answer " + it->second.ignored + ")";
    if (it->second.write) engine_.write_failed(it->second.row, why, now);
    else engine_.read_failed(it->second.row, why, now);
    it = pending_.erase(it);
  }
  const twin::Twin_Settings& settings = engine_.banks().settings;
  const auto deadline = now + twin::answer_timeout(settings);
  // Writes first; the reads take turns in the slots left (twin/twin_engine.h).
  const twin::Twin_Engine::Due_Requests due = engine_.due_requests(now, twin::kMaxRequestsInFlight - pending_.size());
  for (const twin::Twin_Engine::Write_Job& job : due.writes) {
    const BACnet_Record& rec = engine_.banks().bacnet_writes[static_cast<std::size_t>(job.row)];
    // The row is encoded now, from the current banks, with device_port_ passed along for the
    // device's address.
    ask(true, job.row,
        {twin::row_device(rec, device_port_), bacnet::service::kWriteProperty,
         bacnet::encode_write_property(twin::row_write(rec, job.value))},
        deadline, now);
  }
  for (int row : due.reads) {
    const BACnet_Record& rec = engine_.banks().bacnet_reads[static_cast<std::size_t>(row)];
    ask(false, row,
        {twin::row_device(rec, device_port_), bacnet::service::kReadProperty,
         bacnet::encode_read_property(twin::row_property(rec))},
        deadline, now);
  }
}

// Each socket is read until it is empty, since several datagrams may be behind one wake-up.
void Bacnet_Side::receive(twin::Time now) {
  if (serial_) return receive_mstp(now);
  while (std::optional<platform::Udp_Datagram> d = socket_->receive(0ms)) take({d->bytes, endpoint(d->from)}, now);
  receive_broadcasts();
}

// The node run on what the line brought, and every NPDU it delivered taken. A node that
// stopped (the adapter gone, another station with the twin's MAC) fails the rows as they come due.
void Bacnet_Side::receive_mstp(twin::Time now) {
  mstp::Mstp_Port& port = serial_->port();
  // The poll must come first: it runs the node on the octets that arrived, and receive() then
  // hands out what that produced.
  port.poll();
  while (std::optional<bacnet::Datagram> d = port.receive(0ms)) take(*d, now);
}

void Bacnet_Side::take(const bacnet::Datagram& d, twin::Time now) {
  // The sender goes into the decoding, so the message carries both the IP endpoint and any routed
  // address behind it.
  const std::optional<bacnet::Message> m = bacnet::decode_message(d.bytes, d.from);
  if (!m) {  // no application message: perhaps a network message
    if (const auto rejected = bacnet::decode_router_rejection(d.bytes)) router_rejected(*rejected, d.from, now);
    return;
  }
  const bacnet::Pdu_Type type = m->apdu.type;
  if (type == bacnet::Pdu_Type::Confirmed_Request || type == bacnet::Pdu_Type::Unconfirmed_Request) {
    // asker_of applies the sender rule and gives the endpoint to answer. Without one the request
    // is dropped silently.
    if (const std::optional<bacnet::Ip_Endpoint> asker = bacnet::asker_of(*m, senders_)) answer_as_device(*m, *asker);
    return;
  }
  take_answer(*m, now);
}

// Broadcasts are requests to every device: only unconfirmed ones (Who-Is) are taken, and none
// the twin sent itself.
void Bacnet_Side::receive_broadcasts() {
  for (platform::Udp_Socket& socket : broadcast_sockets_) {
    while (std::optional<platform::Udp_Datagram> d = socket.receive(0ms)) {
      // A broadcast the twin sent can come back on these sockets, and without this check it would
      // answer its own Who-Is.
      if (senders_.self && endpoint(d->from) == *senders_.self) continue;
      const std::optional<bacnet::Message> m = bacnet::decode_message(d->bytes, endpoint(d->from));
      // Confirmed requests and answers are dropped here, as only the main socket takes those.
      if (!m || m->apdu.type != bacnet::Pdu_Type::Unconfirmed_Request) continue;
      if (const std::optional<bacnet::Ip_Endpoint> asker = bacnet::asker_of(*m, senders_)) answer_as_device(*m, *asker);
    }
  }
}

// A router that cannot reach a network: every request waiting for a device there fails now.
void Bacnet_Side::router_rejected(const bacnet::Router_Rejection& r, const bacnet::Ip_Endpoint& router, twin::Time now) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    // rejection_ends compares the rejection and the router with the address the request went to;
    // requests it does not match stay pending.
    if (!bacnet::rejection_ends(r, router, it->second.asked.to)) {
      ++it;
      continue;
    }
    const std::string why = bacnet::router_rejection_text(r, router);
    if (it->second.write) engine_.write_failed(it->second.row, why, now);
    else engine_.read_failed(it->second.row, why, now);
    it = pending_.erase(it);
  }
}

// An answer is taken exactly as the client takes it (bacnet/sender_rule.h, answer_check.h): a
// forged, late, foreign or misdirected one is dropped and the request waits on for its own.
void Bacnet_Side::take_answer(const bacnet::Message& m, twin::Time now) {
  auto it = pending_.find(m.apdu.invoke_id);
  // An id with no entry belongs to a request already answered or timed out. Leaving the entry
  // alone in both cases means a stray message cannot end a request that still waits.
  if (it == pending_.end() || !bacnet::untrusted_sender(m, senders_).empty()) return;
  Pending& p = it->second;
  if (const std::string mismatch = bacnet::answer_mismatch(m, p.asked, bacnet::object_type_text); !mismatch.empty()) {
    // Noted only when it came from the address that was asked, so a stranger's message does not
    // appear in the row's error text.
    if (m.from.ip == p.asked.to.ip) p.ignored = mismatch;
    return;
  }
  const bacnet::Answer_Read a = bacnet::read_answer(m, p.asked, bacnet::max_apdu_of_code(max_apdu_code_));
  // Some answers call for a reply to the device, which read_answer prepares. It goes to the
  // address asked, whatever becomes of the result.
  if (!a.reply.empty()) send(a.reply, p.asked.to.ip.address, p.asked.to.ip.port);
  // The entry is moved out before the erase, because p refers into the map and would dangle after
  // it.
  const Pending done = std::move(p);
  pending_.erase(it);
  if (done.write) {
    const bacnet::Confirmed_Result& r = a.result;
    // WriteProperty is acknowledged without data, so an Ack that carries some is not the answer to
    // a write and the row fails.
    if (r.outcome == bacnet::Outcome::Ack && !r.data.empty())
      engine_.write_failed(done.row, "a Complex ACK where a Simple ACK was due", now);
    else if (r.outcome == bacnet::Outcome::Ack) engine_.write_done(done.row, now);
    else engine_.write_failed(done.row, failure_text(r.outcome, r.error, r.reason, r.message), now);
    return;
  }
  // The data decoded here is what tick() encoded for this same read, so it has a value to
  // dereference. It tells the reader which property the result must be about.
  const bacnet::Property_Read read = bacnet::read_property_result(
      a.result, *bacnet::decode_read_property(done.asked.data), bacnet::Values_Asked::One);
  if (read.ok()) engine_.read_answered(done.row, twin::field_value_of(read.values.front()), now);
  else engine_.read_failed(done.row, failure_text(read.outcome, read.error, read.reason, read.message), now);
}

// The twin as a BACnet device: Who-Is answered with I-Am, ReadProperty and
// ReadPropertyMultiple of its Device object.
void Bacnet_Side::answer_as_device(const bacnet::Message& m, const platform::Udp_Peer& from) {
  // Settings are read from the engine for each request, so an answer reflects their current
  // values.
  const twin::Twin_Settings& s = engine_.banks().settings;
  const bacnet::Apdu& a = m.apdu;
  // The IP destination is the endpoint asker_of gave, while the routed part of the sender is put
  // back in the message so that a router can pass the answer on to the asker's network.
  const auto reply = [&](const bacnet::Apdu& apdu) { send(bacnet::encode_message(apdu, m.from.routed), from.address, from.port); };
  if (a.type == bacnet::Pdu_Type::Unconfirmed_Request) {
    if (a.service != bacnet::service::kWhoIs) return;
    const std::optional<bacnet::Who_Is> w = bacnet::decode_who_is(a.service_data);
    // Both limits are inclusive: instance 1234 answers a range of 1000 to 2000, and also 1234 to
    // 1234. A Who-Is without limits is meant for every device and is answered.
    if (!w || (w->low && (s.device_instance < *w->low || s.device_instance > *w->high))) return;
    bacnet::I_Am i;
    i.device_instance = s.device_instance;
    i.max_apdu = twin::twin_max_apdu(s);
    // Announcing no segmentation matches answer_property(), which refuses an answer too long for
    // one APDU.
    i.segmentation = static_cast<std::uint8_t>(bacnet::Segmentation::None);
    i.vendor_id = twin::kTwinVendorIdentifier;
    reply(bacnet::unconfirmed_request(bacnet::service::kIAm, bacnet::encode_i_am(i)));
    return;
  }
  answer_property(a, reply);
}

// Every path sends exactly one reply, so a confirmed request that gets this far does not leave the
// asker waiting: a reject for an undecodable or unknown request, an abort for one too large, an
// error for a property that cannot be read, or else the data.
void Bacnet_Side::answer_property(const bacnet::Apdu& a, const std::function<void(const bacnet::Apdu&)>& reply) {
  const twin::Twin_Settings& s = engine_.banks().settings;
  if (a.service == bacnet::service::kReadPropertyMultiple) {
    const std::optional<std::vector<bacnet::Read_Access>> accesses = bacnet::decode_read_property_multiple(a.service_data);
    if (!accesses) return reply(bacnet::reject_pdu(a.invoke_id, 0));
    const std::string ack = bacnet::encode_read_property_multiple_ack(twin::read_device_properties(s, *accesses));
    // Without segmentation an answer larger than an APDU is refused as the standard says.
    if (ack.size() + 3 > twin::twin_max_apdu(s)) return reply(bacnet::abort_pdu(a.invoke_id, bacnet::kAbortSegmentationNotSupported, true));
    return reply(bacnet::complex_ack(a.invoke_id, a.service, ack));
  }
  if (a.service != bacnet::service::kReadProperty) return reply(bacnet::reject_pdu(a.invoke_id, bacnet::kRejectUnrecognizedService));
  const std::optional<bacnet::Property_Ref> ref = bacnet::decode_read_property(a.service_data);
  if (!ref) return reply(bacnet::reject_pdu(a.invoke_id, 0));
  const twin::Device_Answer answer = twin::read_object_property(s, ref->object, ref->property, ref->index);
  if (answer.error) return reply(bacnet::error_pdu(a.invoke_id, a.service, bacnet::encode_error(*answer.error)));
  bacnet::Property_Ref answered = *ref;
  // The acknowledgement names the twin's configured instance, whatever instance the request used,
  // so the asker learns the real one.
  answered.object = {bacnet::kDeviceType, s.device_instance};
  reply(bacnet::complex_ack(a.invoke_id, a.service, bacnet::encode_read_property_ack(answered, answer.values)));
}

}  // namespace mosaicor::sim
