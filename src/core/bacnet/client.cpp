/*
 * Turns property reads and writes into confirmed requests, runs them over a datagram port on the
 * calling thread, and decodes what comes back. The read and write calls go through transact, where
 * a Transaction loops over sending, receiving and retrying until each request has a result in its
 * own place. Discovery works beside this: send_who_is broadcasts the question and collect_i_ams
 * gathers the answers. Both paths check senders against a rule that includes the broadcast
 * addresses used so far, so send_who_is has to come before the collect_i_ams that belongs to it.
 */
#include "core/bacnet/client.h"

#include <algorithm>

#include "core/bacnet/answer_check.h"
#include "core/bacnet/foreign_device.h"
#include "core/bacnet/network_route.h"
#include "core/bacnet/value_text.h"

namespace mosaicor::bacnet {
namespace {

using Clock = std::chrono::steady_clock;
// Datagrams read without waiting after one arrives; bounded so a flood cannot hold the loop.
constexpr int kDrainBound = 64;

// BACnetRejectReason and BACnetAbortReason by number.
constexpr std::string_view kRejectReasons[] = {
    "other", "buffer overflow", "inconsistent parameters", "invalid parameter data type", "invalid tag",
    "missing required parameter", "parameter out of range", "too many arguments", "undefined enumeration",
    "unrecognized service", "invalid data encoding"};
constexpr std::string_view kAbortReasons[] = {
    "other", "buffer overflow", "invalid APDU in this state", "preempted by higher priority task",
    "segmentation not supported", "security error", "insufficient security", "window size out of range",
    "application exceeded reply time", "out of resources", "TSM timeout", "APDU too long"};

// N is the length of the table passed in, so a number beyond it still gives a text: with the 11
// reject reasons, 9 gives "unrecognized service" and 11 gives "reason 11".
template <std::size_t N>
std::string reason_text(const std::string_view (&names)[N], std::uint8_t reason) {
  return reason < N ? std::string(names[reason]) : "reason " + std::to_string(reason);
}

}  // namespace

Client::Client(Datagram_Port& port, Client_Options options) : port_(port), options_(options) {
  // At least 1, or start_more would never send and run would never end; at most 255, so that among
  // the 256 invoke ids next_invoke_id finds a free one.
  options_.max_in_flight = std::clamp(options_.max_in_flight, 1, 255);
  options_.retries = std::max(options_.retries, 0);
}

// Steps the counter before testing it, so the first id of a new client is 1, and 255 wraps to 0.
// The counter belongs to the client and runs on across transactions, which keeps a late answer to
// an earlier transaction from readily meeting a reused id. At least one entry of `in_use` must be
// false, or the loop does not end.
std::uint8_t Client::next_invoke_id(const std::vector<bool>& in_use) {
  do ++invoke_counter_;
  while (in_use[invoke_counter_]);
  return invoke_counter_;
}

Sender_Rule Client::sender_rule() const {
  Sender_Rule rule = port_.sender_rule();
  rule.broadcasts.insert(rule.broadcasts.end(), broadcasts_.begin(), broadcasts_.end());
  return rule;
}

// Holds references to the requests and both callbacks, so these must outlive run(). A slot is in
// flight exactly while its index is in active_ and its invoke id is marked in in_use_; start_more
// sets these together and finish undoes them together.
class Client::Transaction {
 public:
  Transaction(Client& client, const std::vector<Confirmed_Request>& requests, const Progress& progress,
              const Stop& stop)
      : c_(client), requests_(requests), progress_(progress), stop_(stop), total_(requests.size()),
        results_(total_), slots_(total_), in_use_(256, false), slot_of_id_(256, 0), rule_(client.sender_rule()) {}

  std::vector<Confirmed_Result> run() {
    while (done_ < total_) {
      // Asked before the deadline, so when both apply the remaining requests come out Cancelled.
      if (c_.cancelled() || stopped_) {
        finish_rest(Confirmed_Result{Outcome::Cancelled, {}, {}, 0, {}});
        break;
      }
      if (c_.past_deadline()) {
        finish_rest(Confirmed_Result{Outcome::No_Answer, {}, {}, 0, kDeadlineMessage});
        break;
      }
      start_more();
      // Failed sends finish inside start_more; without this check the loop would go on to wait for
      // answers although nothing is in flight.
      if (done_ >= total_) break;
      // Back to the top, where the requests still open are finished as Cancelled.
      if (stopped_) continue;
      receive_answers();
      retry_or_end_unanswered();
    }
    // A member is not moved implicitly on return; without std::move all results would be copied.
    return std::move(results_);
  }

 private:
  struct Slot {
    std::uint8_t invoke_id = 0;
    // Sends so far, the first one included.
    int attempts = 0;
    Clock::time_point deadline;
    // Kept so that a retry sends the same bytes under the same invoke id.
    std::string datagram;
    bool in_flight = false;
    bool done = false;
  };

  // Sending: new requests while fewer than max_in_flight wait, each under a free invoke id.
  void start_more() {
    // A send that fails frees its place at once, so one call can go through more than
    // max_in_flight requests.
    while (!stopped_ && in_flight_ < static_cast<std::size_t>(c_.options_.max_in_flight) && next_ < total_) {
      const std::size_t i = next_++;
      Slot& s = slots_[i];
      s.invoke_id = c_.next_invoke_id(in_use_);
      in_use_[s.invoke_id] = true;
      slot_of_id_[s.invoke_id] = i;
      // All bookkeeping is in place before send(), because a failed send calls finish, which takes
      // the slot out of active_ and frees its id again.
      s.in_flight = true;
      ++in_flight_;
      active_.push_back(i);
      const Confirmed_Request& q = requests_[i];
      s.datagram = encode_message(confirmed_request(s.invoke_id, q.service, q.data, c_.options_.max_apdu_code),
                                  q.to.routed);
      send(i);
    }
  }

  void send(std::size_t i) {
    Slot& s = slots_[i];
    ++s.attempts;
    // Each attempt gets the full timeout: 1000 ms with two retries makes about 3 s before a silent
    // request ends.
    s.deadline = Clock::now() + c_.options_.timeout;
    // A failed send ends the request at once, even with retries left.
    if (Status sent = c_.port_.send(s.datagram, requests_[i].to.ip); !sent) {
      Confirmed_Result r;
      r.outcome = Outcome::Send_Failed;
      r.message = sent.error();
      finish(i, std::move(r));
    }
  }

  // Waiting: until the first slot's attempt, a cancel step or the deadline is due.
  void receive_answers() {
    Clock::time_point earliest = Clock::now() + kCancelStep;
    for (std::size_t i : active_) earliest = std::min(earliest, slots_[i].deadline);
    if (c_.deadline_) earliest = std::min(earliest, *c_.deadline_);
    // Not below zero, as a deadline may have passed already. With 40 ms to the nearest deadline
    // the wait is 40 ms; with none nearer it is kCancelStep, so run sees the cancel flag in time.
    const auto wait = std::max(std::chrono::milliseconds(0),
                               std::chrono::duration_cast<std::chrono::milliseconds>(earliest - Clock::now()));
    if (std::optional<Datagram> d = c_.port_.receive(wait)) {
      take(*d);
      // Answers already waiting are taken before any request is counted as unanswered: a busy
      // machine that was late to read them must not turn them into retries and time-outs.
      for (int more = 0; more < kDrainBound && done_ < total_; ++more) {
        // This goes on even after `stop` has said yes, so requests whose answers are already
        // waiting keep their own result instead of coming out Cancelled.
        std::optional<Datagram> next_d = c_.port_.receive(std::chrono::milliseconds(0));
        if (!next_d) break;
        take(*next_d);
      }
    }
  }

  // Matching: a datagram is the answer of the request its invoke id names, from the sender
  // asked and fitting the request; a router's rejection ends every request to its network.
  void take(const Datagram& d) {
    const std::optional<Message> m = decode_message(d.bytes, d.from);
    if (!m) return take_rejection(d);  // no application message: perhaps a network message
    // An id not in use means a late or repeated answer. This test has to come before slot_of_id_
    // is read, since its entries stay behind when an id is freed.
    if (!in_use_[m->apdu.invoke_id] || !untrusted_sender(*m, rule_).empty()) return;
    const std::size_t i = slot_of_id_[m->apdu.invoke_id];
    const Confirmed_Request& q = requests_[i];
    // A mismatch leaves the request waiting, so the right answer can still arrive within the same
    // attempt.
    if (!answer_mismatch(*m, q).empty()) return;
    Answer_Read a = read_answer(*m, q, max_apdu_of_code(c_.options_.max_apdu_code));
    if (!a.reply.empty()) c_.port_.send(a.reply, q.to.ip);
    finish(i, std::move(a.result));
  }

  void take_rejection(const Datagram& d) {
    const std::optional<Router_Rejection> rejected = decode_router_rejection(d.bytes);
    if (!rejected) return;
    // Goes over a copy, because finish erases from active_. The requests end here without using up
    // their remaining retries.
    for (const std::size_t i : std::vector<std::size_t>(active_))
      if (rejection_ends(*rejected, d.from, requests_[i].to))
        finish(i, Confirmed_Result{Outcome::No_Answer, {}, {}, 0, router_rejection_text(*rejected, d.from)});
  }

  void retry_or_end_unanswered() {
    const auto now = Clock::now();
    // A copy again: both a failed send and a time-out remove the slot from active_.
    for (const std::size_t i : std::vector<std::size_t>(active_)) {
      // A time-out handled in this loop can make `stop` say yes; the rest are then left to run,
      // which finishes them as Cancelled.
      if (stopped_) break;
      Slot& s = slots_[i];
      if (s.deadline > now) continue;
      // With two retries, attempts of 1 and 2 send again, and at 3 the request ends as No_Answer.
      if (s.attempts <= c_.options_.retries) send(i);
      else finish(i, Confirmed_Result{Outcome::No_Answer, {}, {}, 0, {}});
    }
  }

  // `told_`: a request that ended by its own answer, time-out or failed send; those cut short
  // (cancelled, stopped, past the deadline) are not progress.
  void finish(std::size_t i, Confirmed_Result r, bool own_end = true) {
    Slot& s = slots_[i];
    // finish_rest also brings requests that were never started. They hold no invoke id, and
    // releasing one for them would free id 0 and take in_flight_ below its true count.
    if (s.in_flight) {
      in_use_[s.invoke_id] = false;
      --in_flight_;
      active_.erase(std::find(active_.begin(), active_.end(), i));
    }
    s.in_flight = false;
    s.done = true;
    // Stored before the callbacks, as `stop` is given the stored result.
    results_[i] = std::move(r);
    ++done_;
    if (progress_ && own_end) progress_(++told_, total_);
    // Asked about requests cut short as well, unlike progress, but no more once it has returned
    // true.
    if (stop_ && !stopped_ && stop_(results_[i])) stopped_ = true;
  }
  // Everything not finished yet comes out as `r`.
  void finish_rest(const Confirmed_Result& r) {
    for (std::size_t i = 0; i < total_; ++i)
      if (!slots_[i].done) finish(i, r, false);
  }

  Client& c_;
  const std::vector<Confirmed_Request>& requests_;
  const Progress& progress_;
  const Stop& stop_;
  // Must stay declared before results_ and slots_: members are initialized in declaration order,
  // and both take their size from it.
  const std::size_t total_;
  std::vector<Confirmed_Result> results_;
  std::vector<Slot> slots_;
  std::vector<bool> in_use_;
  // An entry means something only while in_use_ is set for that id.
  std::vector<std::size_t> slot_of_id_;
  // next_ is the first request not started yet; requests start in order, so all before it have
  // been started.
  std::size_t next_ = 0, done_ = 0, in_flight_ = 0, told_ = 0;
  std::vector<std::size_t> active_;  // the slots in flight
  bool stopped_ = false;
  const Sender_Rule rule_;
};

std::vector<Confirmed_Result> Client::transact(const std::vector<Confirmed_Request>& requests,
                                               const Progress& progress, const Stop& stop) {
  return Transaction(*this, requests, progress, stop).run();
}

Confirmed_Result Client::transact(const Confirmed_Request& request) {
  // There is one result for each request, whatever its outcome, so front() exists.
  return std::move(transact(std::vector<Confirmed_Request>{request}).front());
}

Status Client::send_who_is(const Ip_Endpoint& to, bool broadcast, const Who_Is& range,
                           const std::optional<Network_Address>& network) {
  const std::string data = encode_who_is(range);
  // Noted before the send and kept for the life of the client, each address once, so that
  // sender_rule() hands it to later transactions and collections.
  if (broadcast && std::find(broadcasts_.begin(), broadcasts_.end(), to.address) == broadcasts_.end())
    broadcasts_.push_back(to.address);
  return port_.send(encode_message(unconfirmed_request(service::kWhoIs, data), network, broadcast), to);
}

std::vector<Found_Device> Client::collect_i_ams(std::chrono::milliseconds wait,
                                                const std::function<bool(const Found_Device&)>& enough) {
  std::vector<Found_Device> found;
  const auto deadline = Clock::now() + wait;
  // Taken once, so only broadcasts sent before this call count.
  const Sender_Rule rule = sender_rule();
  who_is_refusal_.clear();
  while (!cancelled() && !past_deadline()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    // Short steps let the loop notice the cancel flag: a silent wait of 3000 ms is about 30
    // receives.
    std::optional<Datagram> d = port_.receive(std::min(left, kCancelStep));
    if (!d) continue;
    // Looked at first, because a link result carries no application message and the I-Am checks
    // below would just drop it.
    if (const std::string refused = distribution_refusal(*d, rule); !refused.empty()) {
      who_is_refusal_ = refused;
      break;
    }
    const std::optional<Message> m = decode_message(d->bytes, d->from);
    if (!m || m->apdu.type != Pdu_Type::Unconfirmed_Request || m->apdu.service != service::kIAm) continue;
    if (!untrusted_sender(*m, rule).empty()) continue;
    const std::optional<I_Am> i_am = decode_i_am(m->apdu.service_data);
    if (!i_am) continue;
    // Address and instance together make the key: two devices wrongly sharing an instance number
    // both appear, while a repeated I-Am is dropped before `enough` is asked.
    const bool seen = std::any_of(found.begin(), found.end(), [&](const Found_Device& f) {
      return f.address == m->from && f.i_am.device_instance == i_am->device_instance;
    });
    if (seen) continue;
    found.push_back({m->from, *i_am});
    if (enough && enough(found.back())) break;
  }
  return found;
}

std::string Client::distribution_refusal(const Datagram& d, const Sender_Rule& rule) {
  // Only a Result from the registered BBMD itself counts; without a registration there is nothing
  // to refuse.
  if (!rule.bbmd || d.from != *rule.bbmd) return {};
  const std::optional<Bvlc_Frame> f = decode_bvlc(d.bytes);
  if (!f || f->function != Bvlc_Function::Result || f->result_code != kDistributeBroadcastNak) return {};
  return "the BBMD at " + rule.bbmd->text() + " refused to distribute the Who-Is (" +
         bvlc_result_text(kDistributeBroadcastNak) + ")";
}

Property_Read Client::read_property(const Device_Address& to, const Property_Ref& ref) {
  return read_properties(to, {ref}).front();
}

std::vector<Property_Read> Client::read_properties(const Device_Address& to,
                                                   const std::vector<Property_Ref>& refs,
                                                   const Progress& progress, const Stop& stop) {
  std::vector<std::pair<Device_Address, Property_Ref>> reads;
  reads.reserve(refs.size());
  for (const Property_Ref& r : refs) reads.emplace_back(to, r);
  return read_properties(reads, progress, stop);
}

std::vector<Property_Read> Client::read_properties(const std::vector<std::pair<Device_Address, Property_Ref>>& reads,
                                                   const Progress& progress, const Stop& stop) {
  std::vector<Confirmed_Request> requests;
  requests.reserve(reads.size());
  for (const auto& [to, ref] : reads) requests.push_back({to, service::kReadProperty, encode_read_property(ref)});
  const std::vector<Confirmed_Result> results = transact(requests, progress, stop);
  std::vector<Property_Read> out;
  out.reserve(reads.size());
  // Results come in request order and in full even after a stop or cancel, so index i pairs each
  // result with the property that was asked.
  for (std::size_t i = 0; i < reads.size(); ++i) out.push_back(read_property_result(results[i], reads[i].second));
  return out;
}

std::vector<Multiple_Read> Client::read_property_multiple(
    const Device_Address& to, const std::vector<std::vector<Read_Access>>& batches,
    const Progress& progress, const Stop& stop) {
  std::vector<Confirmed_Request> requests;
  // One request per batch, so out[i] below answers batches[i].
  for (const auto& specs : batches)
    requests.push_back({to, service::kReadPropertyMultiple, encode_read_property_multiple(specs)});
  const std::vector<Confirmed_Result> results = transact(requests, progress, stop);
  std::vector<Multiple_Read> out(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Confirmed_Result& r = results[i];
    Multiple_Read& m = out[i];
    m.outcome = r.outcome;
    m.error = r.error;
    m.reason = r.reason;
    m.message = r.message;
    if (r.outcome != Outcome::Ack) continue;
    if (auto decoded = decode_read_property_multiple_ack(r.data)) {
      m.results = std::move(*decoded);
    } else {
      // Replaces the Ack copied above, so a caller never sees an Ack without decoded results.
      // `stop` ran earlier, inside the transaction, and was given this answer as an Ack.
      m.outcome = Outcome::No_Answer;
      m.message = "malformed answer";
    }
  }
  return out;
}

// Runs under the same retries as a read: a write whose answer is lost is sent again with the same
// invoke id and bytes, so the device may receive it more than once.
Confirmed_Result Client::write_property(const Device_Address& to, const Write_Property& write) {
  return transact(Confirmed_Request{to, service::kWriteProperty, encode_write_property(write)});
}

std::string outcome_text(Outcome outcome, const Error_Info& error, std::uint8_t reason) {
  switch (outcome) {
    case Outcome::Ack: return "ok";
    case Outcome::Error: return "Error: " + error_text(error);
    case Outcome::Reject: return "Reject (" + reason_text(kRejectReasons, reason) + ")";
    case Outcome::Abort: return "Abort (" + reason_text(kAbortReasons, reason) + ")";
    case Outcome::No_Answer: return "no answer";
    case Outcome::Cancelled: return "cancelled";
    case Outcome::Send_Failed: return "send failed";
    case Outcome::Bad_Answer: return "unusable answer";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new Outcome lacks a text.
  return {};
}

std::string outcome_text(Outcome outcome, const Error_Info& error, std::uint8_t reason, const std::string& message) {
  std::string text = outcome_text(outcome, error, reason);
  return message.empty() ? text : text + " (" + message + ")";
}

}  // namespace mosaicor::bacnet
