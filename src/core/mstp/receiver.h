#pragma once
// The receive state machine: octets in, whole frames out. Fed the octets and the time they
// arrived, so it runs without a port. A frame with a bad header or data CRC, one cut off by
// silence (longer than frame_abort within a frame), and one announcing more than kMaxData
// octets are dropped and counted; the octets of a frame too long are skipped to its end.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/mstp/frame.h"

namespace mosaicor::mstp {

using Clock = std::chrono::steady_clock;

struct Receive_Counts {
  std::uint64_t frames = 0;        // valid frames
  std::uint64_t header_crc = 0;    // dropped: header CRC
  std::uint64_t data_crc = 0;      // dropped: data CRC
  std::uint64_t too_long = 0;      // dropped: more data than a frame may carry
  std::uint64_t cut_off = 0;       // dropped: silence inside a frame
  std::uint64_t noise = 0;         // octets outside any frame
  std::uint64_t dropped() const { return header_crc + data_crc + too_long + cut_off; }
};

// What one octet did: nothing yet, a whole valid frame, or a frame dropped as invalid.
enum class Receive_Event : std::uint8_t { None, Valid_Frame, Invalid_Frame };

class Receiver {
 public:
  // Tframe_abort: at least 60 bit times, at most 100 ms.
  explicit Receiver(std::chrono::microseconds frame_abort = std::chrono::milliseconds(100))
      : frame_abort_(frame_abort) {}

  // One octet arrived at `at`. After Valid_Frame, frame() holds it until the next octet.
  Receive_Event feed(std::uint8_t octet, Clock::time_point at);
  // Silence until `now`: a frame begun and left unfinished longer than frame_abort is
  // dropped (Invalid_Frame once).
  Receive_Event idle(Clock::time_point now);

  const Frame& frame() const { return frame_; }
  const Receive_Counts& counts() const { return counts_; }
  bool in_frame() const { return state_ != State::Idle; }

 private:
  enum class State : std::uint8_t { Idle, Preamble, Header, Data, Skip_Data };
  Receive_Event drop(std::uint64_t& count);

  std::chrono::microseconds frame_abort_;
  State state_ = State::Idle;
  Clock::time_point last_octet_{};
  std::uint8_t header_[5] = {};
  std::size_t index_ = 0;
  std::size_t length_ = 0;
  std::uint8_t header_crc_ = 0xFF;
  std::uint16_t data_crc_ = 0xFFFF;
  Frame frame_;
  Receive_Counts counts_;
};

}  // namespace mosaicor::mstp
