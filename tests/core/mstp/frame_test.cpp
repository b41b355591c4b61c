// MS/TP frames: the CRC examples of the standard, frames of every size through the receive
// state machine, and the damaged frames it drops and counts while it keeps the good ones.
#include <gtest/gtest.h>

#include <vector>

#include "core/mstp/frame.h"
#include "core/mstp/receiver.h"

namespace mosaicor::mstp {
namespace {

using namespace std::chrono_literals;

std::string bytes(std::initializer_list<int> octets) {
  std::string s;
  for (int o : octets) s.push_back(static_cast<char>(o));
  return s;
}

// Feeds `octets` one every `gap` from `start`; the valid frames that came out.
std::vector<Frame> receive_all(Receiver& r, const std::string& octets, Clock::time_point start = {},
                               std::chrono::microseconds gap = 1000us) {
  std::vector<Frame> out;
  Clock::time_point t = start;
  for (char ch : octets) {
    if (r.feed(static_cast<std::uint8_t>(ch), t) == Receive_Event::Valid_Frame) out.push_back(r.frame());
    t += gap;
  }
  return out;
}

TEST(MstpFrame, CrcsAreTheStandardsExamples) {
  // A Token from station 5 to station 16: header CRC 0x73, sent as its ones complement.
  EXPECT_EQ(encode_frame({Frame_Type::Token, 0x10, 0x05, {}}), bytes({0x55, 0xFF, 0x00, 0x10, 0x05, 0x00, 0x00, 0x8C}));
  // Data 01 22 30: CRC register 0x42EF, ones complement 0xBD10 sent low octet first.
  const std::string f = encode_frame({Frame_Type::Data_Not_Expecting_Reply, 1, 2, bytes({0x01, 0x22, 0x30})});
  ASSERT_EQ(f.size(), kHeaderSize + 3 + 2);
  EXPECT_EQ(f.substr(kHeaderSize), bytes({0x01, 0x22, 0x30, 0x10, 0xBD}));
  EXPECT_EQ(f.substr(5, 2), bytes({0x00, 0x03}));  // length, high octet first
}

TEST(MstpFrame, FramesOfEverySizeComeThroughTheReceiver) {
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(255), std::size_t(256), kMaxData}) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + 0x55);  // preambles inside data too
    const Frame f{Frame_Type::Data_Expecting_Reply, 9, 200, data};
    Receiver r;
    const std::vector<Frame> got = receive_all(r, encode_frame(f));
    ASSERT_EQ(got.size(), 1u) << size;
    EXPECT_EQ(got[0], f);
    EXPECT_EQ(r.counts().dropped(), 0u);
  }
}

TEST(MstpFrame, DamagedFramesAreDroppedCountedAndTheNextOneIsTaken) {
  const Frame good{Frame_Type::Data_Not_Expecting_Reply, 3, 4, "hello"};
  const std::string ok = encode_frame(good);
  std::string bad_header = ok;
  bad_header[3] ^= 0x01;
  std::string bad_data = ok;
  bad_data[kHeaderSize + 1] ^= 0x40;
  std::string too_long = bytes({0x55, 0xFF, 0x06, 3, 4, 0x01, 0xF6});  // 502 octets announced
  std::uint8_t crc = 0xFF;
  for (int i = 2; i < 7; ++i) crc = header_crc_step(static_cast<std::uint8_t>(too_long[i]), crc);
  too_long.push_back(static_cast<char>(~crc & 0xFF));
  too_long += std::string(502 + 2, '\x55');  // its data, full of preambles, is skipped

  struct Case {
    const char* name;
    std::string before;
    std::uint64_t Receive_Counts::*count;
    std::uint64_t noise;  // the three octets before, and what a bad header leaves unframed
  } cases[] = {
      {"header CRC", bad_header, &Receive_Counts::header_crc, 3 + 5 + 2},
      {"data CRC", bad_data, &Receive_Counts::data_crc, 3},
      {"too long", too_long, &Receive_Counts::too_long, 3},
  };
  for (const Case& c : cases) {
    Receiver r;
    const std::vector<Frame> got = receive_all(r, bytes({0x00, 0x13, 0xFF}) + c.before + ok);
    ASSERT_EQ(got.size(), 1u) << c.name;
    EXPECT_EQ(got[0], good) << c.name;
    EXPECT_EQ(r.counts().*(c.count), 1u) << c.name;
    EXPECT_EQ(r.counts().dropped(), 1u) << c.name;
    EXPECT_EQ(r.counts().noise, c.noise) << c.name;
  }
}

TEST(MstpFrame, SilenceInsideAFrameDropsIt) {
  const Frame good{Frame_Type::Token, 7, 8, {}};
  const std::string ok = encode_frame(good);
  Receiver r(60ms);
  Clock::time_point t{};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r.feed(static_cast<std::uint8_t>(ok[i]), t), Receive_Event::None);
  EXPECT_EQ(r.idle(t + 60ms), Receive_Event::None);  // not longer than Tframe_abort yet
  EXPECT_EQ(r.idle(t + 61ms), Receive_Event::Invalid_Frame);
  EXPECT_EQ(r.counts().cut_off, 1u);
  // The next frame after the pause; one cut off while octets still come is dropped on the next octet.
  const std::vector<Frame> got = receive_all(r, ok.substr(0, 4) , t + 100ms);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(receive_all(r, ok, t + 200ms).size(), 1u);
  EXPECT_EQ(r.counts().cut_off, 2u);
}

TEST(MstpFrame, FrameTypeTexts) {
  EXPECT_EQ(frame_type_text(1), "Poll-For-Master");
  EXPECT_EQ(frame_type_text(7), "Reply-Postponed");
  EXPECT_EQ(frame_type_text(0x21), "type 0x21");
}

}  // namespace
}  // namespace mosaicor::mstp
