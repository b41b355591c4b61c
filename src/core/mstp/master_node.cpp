/*
 * Runs the token-passing state machine on times handed in by the caller. Octets enter through
 * receive, which feeds the receiver and sends finished frames to on_frame; run repeats step until
 * no transition is due. Frames to send go through send, which gives them a start time and puts
 * them in tx_, from where take_transmission hands them out. Nearly every wait is measured from
 * silence_from_, which both received octets and scheduled frames move. The caller must call run
 * again by next_deadline, and sooner when octets arrive or an NPDU is queued.
 */
#include "core/mstp/master_node.h"

#include <algorithm>

namespace mosaicor::mstp {

Timing timing_for_baud(std::uint32_t baud, microseconds usage_timeout) {
  Timing t;
  // Adding half the baud rate rounds to the nearest microsecond: 115200 gives 1057600 / 115200 = 9
  // instead of 8. The inner max avoids a division by zero, the outer one a bit time of zero.
  t.bit_time = microseconds(std::max<std::uint32_t>(1, (1'000'000 + baud / 2) / std::max<std::uint32_t>(baud, 1)));
  t.usage_timeout = std::clamp(usage_timeout, microseconds(20'000), microseconds(100'000));
  return t;
}

bool valid_mstp_baud(std::uint32_t baud) {
  return baud == 9600 || baud == 19200 || baud == 38400 || baud == 57600 || baud == 76800 || baud == 115200;
}

// All three station numbers start at the own MAC. ns_ equal to ts_ means that no successor is
// known, which is what step tests before it polls.
Master_Node::Master_Node(const Node_Settings& settings, Clock::time_point start)
    : settings_(settings), receiver_(settings.timing.frame_abort), ts_(settings.mac), ns_(settings.mac),
      ps_(settings.mac), silence_from_(start), line_free_(start) {
  settings_.max_master = std::min(settings_.max_master, kMaxMasterMac);
  settings_.max_info_frames = std::max<std::uint8_t>(settings_.max_info_frames, 1);
}

microseconds Master_Node::silence(Clock::time_point now) const {
  // silence_from_ lies in the future while a scheduled frame is still going out; that counts as no
  // silence, so no wait can expire before the frame has ended.
  return now <= silence_from_ ? microseconds(0) : std::chrono::duration_cast<microseconds>(now - silence_from_);
}

void Master_Node::send(Frame_Type type, std::uint8_t destination, std::string data, Clock::time_point now) {
  if (duplicate_mac()) return;
  const std::string octets = encode_frame(Frame{type, destination, ts_, std::move(data)});
  // Not before the turnaround after the last octet heard, nor before the line is free.
  const Clock::time_point at = std::max({now, silence_from_ + settings_.timing.turnaround(), line_free_});
  // At 9600 baud an octet takes 1040 microseconds, so an 8-octet token holds the line for 8320. A
  // second send starts from this end plus the turnaround, which keeps tx_ in time order.
  line_free_ = at + settings_.timing.octet_time() * static_cast<long>(octets.size());
  silence_from_ = line_free_;  // the silence timer runs from the end of the frame
  tx_.push_back({at, octets});
}

bool Master_Node::queue(std::uint8_t destination, std::string npdu, bool expecting_reply) {
  if (out_.size() >= kQueueLimit) return false;
  // A broadcast is downgraded to a frame without reply, so the node does not sit in Wait_For_Reply
  // for an answer to it.
  out_.push_back(Frame{expecting_reply && destination != kBroadcastMac ? Frame_Type::Data_Expecting_Reply
                                                                        : Frame_Type::Data_Not_Expecting_Reply,
                       destination, ts_, std::move(npdu)});
  return true;
}

std::optional<Received_Npdu> Master_Node::take_received() {
  if (in_.empty()) return std::nullopt;
  Received_Npdu r = std::move(in_.front());
  in_.pop_front();
  return r;
}

std::optional<Transmission> Master_Node::take_transmission(Clock::time_point now) {
  if (tx_.empty() || tx_.front().at > now) return std::nullopt;
  Transmission t = std::move(tx_.front());
  tx_.pop_front();
  // A leftover echo is dropped only once its time is over; otherwise the new octets are appended,
  // since echoes of several frames may still be on their way.
  if (now > echo_until_) echo_.clear();
  echo_ += t.octets;
  echo_until_ = line_free_ + settings_.timing.frame_abort;
  return t;
}

void Master_Node::receive(std::string_view octets, Clock::time_point at) {
  for (char ch : octets) {
    // Timers run before the octet is counted: a wait that ended before it arrived must take effect
    // first, as the octet restarts the silence.
    run(at);
    if (at > echo_until_) echo_.clear();
    if (!echo_.empty() && echo_.front() == ch) {
      echo_.erase(0, 1);
      ++echo_run_;
    } else {
      // Another station's octets: those held back as a possible echo count after all.
      event_count_ += static_cast<int>(echo_run_) + 1;
      echo_run_ = 0;
      echo_.clear();
    }
    // An octet heard while a frame is scheduled must not pull the silence start back before that
    // frame's end.
    silence_from_ = std::max(at, silence_from_);
    switch (receiver_.feed(static_cast<std::uint8_t>(ch), at)) {
      case Receive_Event::Valid_Frame: on_frame(receiver_.frame(), at); break;
      case Receive_Event::Invalid_Frame: on_invalid_frame(at); break;
      case Receive_Event::None: break;
    }
  }
  run(at);
}

void Master_Node::deliver(const Frame& f) {
  if (f.data.empty()) return;
  in_.push_back(Received_Npdu{f.source, f.destination == kBroadcastMac,
                              f.type == Frame_Type::Data_Expecting_Reply, f.data});
}

void Master_Node::on_frame(const Frame& f, Clock::time_point at) {
  // The echo must cover the whole frame: 8 octets without data, or 20 for 10 octets of data with
  // their CRC. A shorter run with this source address counts as another station.
  const bool echo = f.source == ts_ && echo_run_ >= kHeaderSize + (f.data.empty() ? 0 : f.data.size() + 2);
  echo_run_ = 0;
  if (echo) return;  // this node's own frame, given back by the adapter
  heard_[f.source] = true;
  if (f.source == ts_) {
    // Another station has this MAC: answering would break both; this node falls silent.
    ++counts_.duplicate_mac;
    state_ = State::Idle;
    return;
  }
  if (state_ == State::Wait_For_Reply) {
    if (f.destination == ts_ && (f.type == Frame_Type::Data_Not_Expecting_Reply || f.type == Frame_Type::Test_Response)) {
      deliver(f);
      // frame_count_ is left alone, so Done_With_Token can go on to another frame if the allowance
      // permits.
      state_ = State::Done_With_Token;
      return;
    }
    if (f.destination == ts_ && f.type == Frame_Type::Reply_Postponed) {
      ++counts_.replies_postponed;
      state_ = State::Done_With_Token;
      return;
    }
  } else if (state_ == State::Poll_For_Master && f.destination == ts_ &&
             f.type == Frame_Type::Reply_To_Poll_For_Master) {
    sole_master_ = false;
    ns_ = f.source;
    event_count_ = 0;
    // A successor has answered: the next search of the gap starts again right after this station,
    // and the token goes to the new one at once.
    ps_ = ts_;
    token_count_ = 0;
    retry_count_ = 0;
    pass_token(at);
    return;
  }
  // Anything else: back to listening, and the frame taken as there.
  state_ = State::Idle;
  on_frame_idle(f, at);
}

void Master_Node::on_frame_idle(const Frame& f, Clock::time_point at) {
  const bool for_us = f.destination == ts_;
  const bool broadcast = f.destination == kBroadcastMac;
  switch (f.type) {
    case Frame_Type::Token:
      if (!for_us) return;
      ++counts_.tokens_received;
      frame_count_ = 0;
      sole_master_ = false;
      state_ = State::Use_Token;
      return;
    case Frame_Type::Poll_For_Master:
      if (for_us) send(Frame_Type::Reply_To_Poll_For_Master, f.source, {}, at);
      return;
    case Frame_Type::Data_Not_Expecting_Reply:
      if (for_us || broadcast) deliver(f);
      return;
    case Frame_Type::Data_Expecting_Reply:
      // A broadcast is handed up but not answered; only a frame addressed to this station gets the
      // Reply-Postponed below.
      if (broadcast) deliver(f);
      if (!for_us) return;
      deliver(f);
      // No answer can come within Treply_delay from above: it waits for the token.
      send(Frame_Type::Reply_Postponed, f.source, {}, at);
      return;
    case Frame_Type::Test_Request:
      if (for_us) send(Frame_Type::Test_Response, f.source, f.data, at);
      return;
    default:
      return;  // replies nobody here waits for, and frame types this node does not take
  }
}

void Master_Node::on_invalid_frame(Clock::time_point at) {
  if (state_ == State::Wait_For_Reply) {
    // Unlike a reply timeout, a damaged reply does not use up the frame allowance of this token.
    state_ = State::Done_With_Token;
  } else if (state_ == State::Poll_For_Master) {
    // Taken as the end of the wait: silence_from_ moves back so the wait is over.
    silence_from_ = at - settings_.timing.usage_timeout;
  }
}

// Callers set retry_count_ and event_count_ beforehand: a first pass clears both, a retry clears
// only the event count.
void Master_Node::pass_token(Clock::time_point now) {
  ++counts_.tokens_passed;
  send(Frame_Type::Token, ns_, {}, now);
  state_ = State::Pass_Token;
}

// Looks for a successor from the station after the next one on, as if none were known yet.
void Master_Node::poll_for_successor(int tokens, Clock::time_point now) {
  // Must be read before ns_ is overwritten: with a lost successor 5 the search begins at 6. With
  // ns_ set to ts_, Poll_For_Master then moves on address by address.
  const std::uint8_t first = after(ns_);
  ns_ = ts_;
  token_count_ = tokens;
  event_count_ = 0;
  poll(first, now);
}

void Master_Node::poll(std::uint8_t station, Clock::time_point now) {
  ps_ = station;
  retry_count_ = 0;
  ++counts_.polls_sent;
  send(Frame_Type::Poll_For_Master, ps_, {}, now);
  state_ = State::Poll_For_Master;
}

void Master_Node::run(Clock::time_point now) {
  if (receiver_.idle(now) == Receive_Event::Invalid_Frame) on_invalid_frame(now);
  // A sole master with nothing to send goes round Use_Token a bounded number of times
  // (Npoll) before it polls and waits; the cap only guards against a fault here.
  for (int i = 0; i < 4 * kNpoll && step(now); ++i) {
  }
}

// Returns false only while waiting or silenced. A true result may leave the state as it was, as
// when one poll follows another, but then a frame was sent and the silence starts anew.
bool Master_Node::step(Clock::time_point now) {
  const Timing& t = settings_.timing;
  const microseconds quiet = silence(now);
  if (duplicate_mac()) return false;
  switch (state_) {
    case State::Idle:
      if (quiet < t.no_token) return false;
      ++counts_.lost_tokens;
      event_count_ = 0;
      state_ = State::No_Token;
      return true;
    case State::No_Token:
      if (event_count_ > kNminOctets) {  // another station is sending
        state_ = State::Idle;
        return true;
      }
      // Each address waits its own number of slots, so stations do not all create a token
      // together: with the default times MAC 0 acts after 500 ms, MAC 3 after 530 ms.
      if (quiet < t.no_token + t.slot * ts_) return false;
      ++counts_.tokens_generated;
      ns_ = ts_;
      token_count_ = 0;
      event_count_ = 0;
      poll(after(ts_), now);
      return true;
    case State::Use_Token:
      if (out_.empty()) {
        // With nothing to send, the allowance is marked as used so that Done_With_Token does not
        // return here at once.
        frame_count_ = settings_.max_info_frames;
        state_ = State::Done_With_Token;
        return true;
      } else {
        Frame f = std::move(out_.front());
        out_.pop_front();
        const bool wait = f.type == Frame_Type::Data_Expecting_Reply;
        send(f.type, f.destination, std::move(f.data), now);
        ++frame_count_;
        state_ = wait ? State::Wait_For_Reply : State::Done_With_Token;
        return true;
      }
    case State::Wait_For_Reply:
      if (quiet < t.reply_timeout) return false;
      ++counts_.reply_timeouts;
      frame_count_ = settings_.max_info_frames;
      state_ = State::Done_With_Token;
      return true;
    case State::Done_With_Token:
      // The order of these branches matters: remaining frames first, then an unknown successor,
      // then the ordinary rounds, and only after those the search for new stations.
      if (frame_count_ < settings_.max_info_frames) {
        state_ = State::Use_Token;
      } else if (!sole_master_ && ns_ == ts_) {
        poll(after(ts_), now);  // the next station is unknown
      } else if (token_count_ < kNpoll - 1 && sole_master_) {
        frame_count_ = 0;
        ++token_count_;
        state_ = State::Use_Token;
      } else if (token_count_ < kNpoll - 1 || ns_ == after(ts_)) {
        ++token_count_;
        retry_count_ = 0;
        event_count_ = 0;
        pass_token(now);
      } else if (after(ps_) != ns_) {
        poll(after(ps_), now);  // maintenance: one gap address per round
      } else if (!sole_master_) {
        ps_ = ts_;
        retry_count_ = 0;
        token_count_ = 1;
        event_count_ = 0;
        pass_token(now);
      } else {
        poll_for_successor(1, now);
      }
      return true;
    case State::Pass_Token:
      if (event_count_ > kNminOctets) {  // the next station uses the token
        state_ = State::Idle;
        return true;
      }
      if (quiet < t.usage_timeout) return false;
      // With kNretryToken at 1, a silent successor is sent the token twice before it is given up.
      if (retry_count_ < kNretryToken) {
        ++retry_count_;
        ++counts_.token_retries;
        event_count_ = 0;
        pass_token(now);
      } else {
        poll_for_successor(0, now);  // the next station is gone: look for a new one after it
      }
      return true;
    case State::Poll_For_Master:
      if (quiet < t.usage_timeout) return false;
      if (sole_master_) {
        frame_count_ = 0;
        state_ = State::Use_Token;
      } else if (ns_ != ts_) {
        event_count_ = 0;
        retry_count_ = 0;
        pass_token(now);
      } else if (after(ps_) != ts_) {
        poll(after(ps_), now);
      } else {
        // The polls have gone round to this station without an answer, so it keeps the token and
        // acts as sole master until a token or a poll reply arrives.
        sole_master_ = true;
        frame_count_ = 0;
        state_ = State::Use_Token;
      }
      return true;
  }
  return false;
}

Clock::time_point Master_Node::next_deadline() const {
  const Timing& t = settings_.timing;
  Clock::time_point d = Clock::time_point::max();
  // These times mirror the waits in step and must change with them, or the caller wakes too early
  // or too late. Use_Token and Done_With_Token have no wait, so their time is the start of the
  // silence itself.
  switch (state_) {
    case State::Idle: d = silence_from_ + t.no_token; break;
    case State::No_Token: d = silence_from_ + t.no_token + t.slot * ts_; break;
    case State::Wait_For_Reply: d = silence_from_ + t.reply_timeout; break;
    case State::Pass_Token:
    case State::Poll_For_Master: d = silence_from_ + t.usage_timeout; break;
    case State::Use_Token:
    case State::Done_With_Token: d = silence_from_; break;
  }
  // A scheduled frame or a partly received one can need attention before the state's own timer.
  if (!tx_.empty()) d = std::min(d, tx_.front().at);
  if (receiver_.in_frame()) d = std::min(d, silence_from_ + t.frame_abort + microseconds(1));
  return d;
}

}  // namespace mosaicor::mstp
