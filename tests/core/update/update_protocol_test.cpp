/*
 * Checks the datagrams of the update protocol: a message is encoded to bytes and decoded back, and
 * a damaged datagram must be refused. The tests share one sample message and vary its type and
 * data. The exact byte positions are checked as well, since a round trip alone would also pass if
 * both directions had the same wrong layout.
 */
#include <gtest/gtest.h>

#include "core/update/update_protocol.h"

namespace mosaicor::update {
namespace {

Message sample(MessageType type, std::string data = {}) {
  Message m;
  m.type = type;
  m.session = 0xA1B2C3D4;
  m.sequence = 77;
  m.target = Target::Bank1;
  // Every number in the sample is different and not zero, so a field that is dropped or swapped
  // with another shows up in the comparison.
  m.offset = 3 * kBlockSize;
  m.size = 26624;
  m.image_crc = 0xDEADBEEF;
  m.data = std::move(data);
  return m;
}

TEST(UpdateProtocol, Crc32IsTheStandardOne) {
  // 0xCBF43926 is the published check value of CRC-32 for these nine digits.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_EQ(crc32("456789", crc32("123")), 0xCBF43926u);  // continues across pieces
}

TEST(UpdateProtocol, EveryMessageSurvivesTheRoundTrip) {
  const std::string block(kBlockSize, 'x');
  for (const Message& m : {sample(MessageType::Hello), sample(MessageType::WriteData, block),
                           sample(MessageType::ReadReply, "abc"),
                           sample(MessageType::Refused, "settings checksum wrong"),
                           sample(MessageType::ReadInfo)}) {
    const std::string datagram = encode(m);
    EXPECT_EQ(datagram.size(), kHeaderSize + m.data.size());
    const Result<Message> back = decode(datagram);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, m);
  }
  // A full block is the largest data a WriteData message carries here, and with its header it must
  // still fit the limit.
  EXPECT_LE(encode(sample(MessageType::WriteData, block)).size(), kMaxMessageSize);
}

TEST(UpdateProtocol, LayoutIsLittleEndianWithTheMagicFirst) {
  const std::string d = encode(sample(MessageType::WriteData, "\x01\x02"));
  EXPECT_EQ(d.substr(0, 4), "G48U");
  EXPECT_EQ(d[4], 1);                                // version
  EXPECT_EQ(static_cast<unsigned char>(d[5]), 0x03); // WriteData
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(d.substr(6, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(d.substr(8, 4), "\xD4\xC3\xB2\xA1");     // session
  EXPECT_EQ(d[20], 2);                               // bank1
  // The offset is 3 * 1024 = 3072, or 0x0C00, so 0C is the second byte.
  EXPECT_EQ(d.substr(24, 4), std::string("\x00\x0C\x00\x00", 4));  // offset 3072
  EXPECT_EQ(d.substr(36), "\x01\x02");
}

TEST(UpdateProtocol, AnyDamagedByteIsDetected) {
  const std::string good = encode(sample(MessageType::WriteData, std::string(300, 'b')));
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // Flips one bit of one byte at a time, in the header as well as in the data, so no byte may be
    // left out of the checks.
    bad[i] = static_cast<char>(bad[i] ^ 0x10);
    EXPECT_FALSE(decode(bad)) << "byte " << i;
  }
  // A datagram that is one byte short or one too long is refused too, and so is one too short to
  // hold a header.
  EXPECT_FALSE(decode(good.substr(0, good.size() - 1)));
  EXPECT_FALSE(decode(good + "z"));
  EXPECT_FALSE(decode(good.substr(0, kHeaderSize - 1)));
  EXPECT_FALSE(decode(""));
}

TEST(UpdateProtocol, RepliesEchoSessionAndSequence) {
  const Message request = sample(MessageType::ReadData);
  const Message r = refusal(request, "no bank1 stored");
  EXPECT_EQ(r.type, MessageType::Refused);
  // The session and sequence let the sender match a reply, even a refusal, to the request it
  // belongs to.
  EXPECT_EQ(r.session, request.session);
  EXPECT_EQ(r.sequence, request.sequence);
  EXPECT_EQ(r.data, "no bank1 stored");
  EXPECT_EQ(expected_reply(MessageType::Hello), MessageType::HelloReply);
  EXPECT_EQ(expected_reply(MessageType::ReadData), MessageType::ReadReply);
  EXPECT_EQ(expected_reply(MessageType::WriteEnd), MessageType::Accepted);
  EXPECT_TRUE(is_request(MessageType::ReadBegin));
  // ReadInfo is itself a reply, so a receiver must not treat it as something to answer.
  EXPECT_FALSE(is_request(MessageType::ReadInfo));
}

}  // namespace
}  // namespace mosaicor::update
