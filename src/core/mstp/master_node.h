#pragma once
// The MS/TP master node: token passing, Poll-For-Master up to Max Master, at most Max Info
// Frames per token, Data-Expecting-Reply with its reply or Reply-Postponed, token retries,
// a lost token and a duplicate MAC. A state machine without a port: it is fed the octets
// received with the time they arrived and the time now, and hands out the octets to send
// with the earliest time each may go on the line (after the turnaround).
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "core/mstp/frame.h"
#include "core/mstp/receiver.h"

namespace mosaicor::mstp {

using std::chrono::microseconds;

// The times of the standard, from the bit time of the baud rate.
struct Timing {
  microseconds bit_time{104};                      // 1 / baud
  microseconds no_token{500'000};                  // Tno_token: silence that means the token is lost
  microseconds reply_timeout{255'000};             // Treply_timeout: 255 ms to 300 ms
  microseconds usage_timeout{20'000};              // Tusage_timeout: 20 ms to 100 ms
  microseconds slot{10'000};                       // Tslot
  microseconds frame_abort{100'000};               // Tframe_abort: 60 bit times to 100 ms
  microseconds turnaround() const { return bit_time * 40; }  // Tturnaround
  microseconds octet_time() const { return bit_time * 10; }  // start, 8 data bits, stop
};
// The timing at `baud` with the standard's shortest waits; usage_timeout widened within its
// bounds (a USB adapter delivers octets in bursts).
Timing timing_for_baud(std::uint32_t baud, microseconds usage_timeout = microseconds(20'000));

// The MS/TP baud rates.
bool valid_mstp_baud(std::uint32_t baud);

struct Node_Settings {
  std::uint8_t mac = 0;             // this station, 0 to 127
  std::uint8_t max_master = 127;    // Nmax_master
  std::uint8_t max_info_frames = 1; // Nmax_info_frames
  Timing timing;
};

struct Node_Counts {
  std::uint64_t tokens_received = 0;
  std::uint64_t tokens_passed = 0;
  std::uint64_t token_retries = 0;
  std::uint64_t lost_tokens = 0;        // silence of Tno_token seen
  std::uint64_t tokens_generated = 0;
  std::uint64_t polls_sent = 0;         // Poll-For-Master
  std::uint64_t reply_timeouts = 0;
  std::uint64_t replies_postponed = 0;  // Reply-Postponed received
  std::uint64_t duplicate_mac = 0;      // frames from our own MAC
};

// An NPDU that arrived for this station or as a broadcast.
struct Received_Npdu {
  std::uint8_t source = 0;
  bool broadcast = false;
  bool expecting_reply = false;
  std::string npdu;
};

// Octets to put on the line, not before `at`.
struct Transmission {
  Clock::time_point at;
  std::string octets;
};

class Master_Node {
 public:
  enum class State : std::uint8_t {
    Idle, Use_Token, Wait_For_Reply, Done_With_Token, Pass_Token, No_Token, Poll_For_Master
  };
  static constexpr int kNpoll = 50;        // tokens between maintenance polls
  static constexpr int kNretryToken = 1;
  static constexpr int kNminOctets = 4;
  static constexpr std::size_t kQueueLimit = 64;

  Master_Node(const Node_Settings& settings, Clock::time_point start);

  // Octets received at `at` (in the order received).
  void receive(std::string_view octets, Clock::time_point at);
  // Lets the timers run to `now`.
  void run(Clock::time_point now);
  // When run must be called next (the earliest timer), whatever arrives before.
  Clock::time_point next_deadline() const;

  // Queues an NPDU for `destination` (kBroadcastMac: every station), sent when this node
  // holds the token. False when the queue is full.
  bool queue(std::uint8_t destination, std::string npdu, bool expecting_reply);
  std::size_t queued() const { return out_.size(); }
  std::optional<Received_Npdu> take_received();
  // The next transmission due at `now` (its time has come).
  std::optional<Transmission> take_transmission(Clock::time_point now);

  State state() const { return state_; }
  std::uint8_t next_station() const { return ns_; }
  bool sole_master() const { return sole_master_; }
  // Another station sent with this station's MAC: this node then stays silent for good.
  // (The echo of its own frames, where the adapter gives them back, is recognised as such.)
  bool duplicate_mac() const { return counts_.duplicate_mac > 0; }
  // Stations heard sending (masters and slaves answering).
  bool heard(std::uint8_t mac) const { return heard_[mac]; }
  const Node_Counts& counts() const { return counts_; }
  const Receive_Counts& receive_counts() const { return receiver_.counts(); }
  const Node_Settings& settings() const { return settings_; }

 private:
  microseconds silence(Clock::time_point now) const;
  void send(Frame_Type type, std::uint8_t destination, std::string data, Clock::time_point now);
  void on_frame(const Frame& f, Clock::time_point at);
  void on_frame_idle(const Frame& f, Clock::time_point at);
  void on_invalid_frame(Clock::time_point at);
  void deliver(const Frame& f);
  void pass_token(Clock::time_point now);
  void poll(std::uint8_t station, Clock::time_point now);
  void poll_for_successor(int tokens, Clock::time_point now);
  std::uint8_t after(std::uint8_t station) const { return static_cast<std::uint8_t>((station + 1) % (settings_.max_master + 1)); }
  bool step(Clock::time_point now);  // one transition; false when none is due

  Node_Settings settings_;
  Receiver receiver_;
  State state_ = State::Idle;
  std::uint8_t ts_;
  std::uint8_t ns_;
  std::uint8_t ps_;
  int token_count_ = kNpoll;  // the first token held polls for a successor
  int frame_count_ = 0;
  int retry_count_ = 0;
  int event_count_ = 0;
  bool sole_master_ = false;
  Clock::time_point silence_from_;  // the last octet received or sent
  Clock::time_point line_free_;     // the end of the last transmission
  std::deque<Frame> out_;
  std::deque<Received_Npdu> in_;
  std::deque<Transmission> tx_;
  // What an adapter that hears its own sending gives back: the octets handed out, until a
  // frame-abort time after the line is free. Octets that follow them in order are not
  // counted as another station's, and a whole frame of them is no duplicate MAC.
  std::string echo_;
  std::size_t echo_run_ = 0;  // octets just received that followed echo_
  Clock::time_point echo_until_{};
  std::array<bool, 256> heard_{};
  Node_Counts counts_;
};

}  // namespace mosaicor::mstp
