/*
 * Finds MS/TP frames in a stream of octets, one octet at a time. Hunting for the preamble leads to
 * the header, then to the data or to skipping it, and back to idle. Each octet is first checked
 * for the silence before it, so a stalled frame is given up before the new octet is interpreted.
 * index_ counts within the current part and restarts when the header or the data begins.
 */
#include "core/mstp/receiver.h"

namespace mosaicor::mstp {

Receive_Event Receiver::drop(std::uint64_t& count) {
  ++count;
  state_ = State::Idle;
  return Receive_Event::Invalid_Frame;
}

Receive_Event Receiver::idle(Clock::time_point now) {
  if (state_ == State::Idle || now - last_octet_ <= frame_abort_) return Receive_Event::None;
  if (state_ == State::Preamble || state_ == State::Skip_Data) {  // noise, or a frame counted already
    state_ = State::Idle;
    return Receive_Event::None;
  }
  return drop(counts_.cut_off);
}

Receive_Event Receiver::feed(std::uint8_t octet, Clock::time_point at) {
  if (Receive_Event e = idle(at); e != Receive_Event::None) {
    // The frame before was cut off; this octet starts afresh.
    (void)feed(octet, at);
    return e;
  }
  last_octet_ = at;
  switch (state_) {
    case State::Idle:
      if (octet == 0x55) state_ = State::Preamble;
      else ++counts_.noise;
      return Receive_Event::None;
    case State::Preamble:
      // A repeated 0x55 keeps the state, so 55 55 FF still opens a frame.
      if (octet == 0xFF) {
        state_ = State::Header;
        index_ = 0;
        header_crc_ = 0xFF;
      } else if (octet != 0x55) {
        ++counts_.noise;
        state_ = State::Idle;
      }
      return Receive_Event::None;
    case State::Header:
      // The sixth octet is the CRC itself. It runs through the same step, which leaves
      // kHeaderCrcGood when the header is intact.
      header_crc_ = header_crc_step(octet, header_crc_);
      if (index_ < 5) {
        header_[index_++] = octet;
        return Receive_Event::None;
      }
      if (header_crc_ != kHeaderCrcGood) return drop(counts_.header_crc);
      frame_.type = static_cast<Frame_Type>(header_[0]);
      frame_.destination = header_[1];
      frame_.source = header_[2];
      frame_.data.clear();
      // High octet first: 0x01 0x02 is 258 octets of data.
      length_ = static_cast<std::size_t>(header_[3]) << 8 | header_[4];
      index_ = 0;
      if (length_ > kMaxData) {
        ++counts_.too_long;
        state_ = State::Skip_Data;  // its data and CRC are skipped, not taken for frames
        return Receive_Event::Invalid_Frame;
      }
      if (length_ == 0) {
        state_ = State::Idle;
        ++counts_.frames;
        return Receive_Event::Valid_Frame;
      }
      data_crc_ = 0xFFFF;
      state_ = State::Data;
      return Receive_Event::None;
    case State::Data:
      data_crc_ = data_crc_step(octet, data_crc_);
      if (index_ < length_) frame_.data.push_back(static_cast<char>(octet));
      // The two CRC octets count here but are not stored: with length_ 3, the frame is complete at
      // the fifth octet.
      if (++index_ < length_ + 2) return Receive_Event::None;
      if (data_crc_ != kDataCrcGood) return drop(counts_.data_crc);
      state_ = State::Idle;
      ++counts_.frames;
      return Receive_Event::Valid_Frame;
    case State::Skip_Data:
      if (++index_ >= length_ + 2) state_ = State::Idle;
      return Receive_Event::None;
  }
  return Receive_Event::None;
}

}  // namespace mosaicor::mstp
