// The updater's side against the device's side, joined by a link in memory that can lose
// datagrams, so retries and refusals are exercised without sockets or real time-outs.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>

#include "core/compiler/compile_driver.h"
#include "tests/core/update/update_project_fixture.h"
#include "core/twin/gateway_device.h"
#include "core/update/update_client.h"
#include "core/update/update_protocol.h"

namespace mosaicor::update {
namespace {

using twin::Gateway_Device;

// Calls the device directly inside send() and queues its reply for receive(), so a whole session
// runs in one thread in a fixed order. Losses are chosen by datagram number, which makes each
// failure repeatable.
class Memory_Link : public Datagram_Link {
 public:
  explicit Memory_Link(Gateway_Device& device) : device_(device) {}

  Status send(std::string_view datagram) override {
    // Counts before any loss is decided, so lost datagrams and repeats use up numbers too. A test
    // that picks a later datagram has to allow for the repeats caused by earlier losses.
    const int n = ++sent_;
    // A lost request never reaches the device, yet send() reports success, as a datagram sender is
    // not told of a loss.
    if (lose_requests.count(n)) return {};
    const std::string reply = device_.handle(datagram);
    // The device has already acted on the request here. Dropping its reply therefore leaves it one
    // step ahead of the updater, which will send the same request again. An empty reply means the
    // device chose not to answer.
    if (reply.empty() || lose_replies.count(n) || (silent_after && n > *silent_after)) return {};
    pending_.push_back(reply);
    return {};
  }
  std::optional<std::string> receive(std::chrono::milliseconds) override {
    if (pending_.empty()) return std::nullopt;  // the time-out, without waiting for it
    std::string d = pending_.front();
    pending_.pop_front();
    return d;
  }

  std::set<int> lose_requests, lose_replies;  // by the number of the datagram sent, from 1
  std::optional<int> silent_after;
  int sent() const { return sent_; }

 private:
  Gateway_Device& device_;
  std::deque<std::string> pending_;
  int sent_ = 0;
};

// Joins a compiled project, a device and a link for one test. The device's callbacks write into
// stored and device_lines, so a test can compare what was stored with what job holds and with what
// the updater printed.
class UpdateSession : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_update_project(project.path());
    auto state = std::make_unique<Compile_State>();
    ASSERT_TRUE(Compile_Banks(*state, project.str()));
    // The bank buffers can be longer than their contents; the leading Length bytes are the image
    // to send.
    job.bank1.assign(state->Bank1.begin(), state->Bank1.begin() + state->Bank1_Length);
    job.bank2.assign(state->Bank2.begin(), state->Bank2.begin() + state->Bank2_Length);
    // With blocks of 1024 bytes these are two full blocks and one of 452.
    job.firmware = std::string(2500, 'F');  // three blocks
  }

  // Tests that run twice pass a new session number for each run. The printed lines of all runs
  // pile up in the same list.
  Update_Outcome run(int session = 1) {
    return Run_Update(link, job, session, policy, [this](std::string_view line) {
      printed.emplace_back(line);
    });
  }
  bool printed_containing(const std::string& text) const {
    for (const std::string& line : printed)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void ask_for_everything() {
    job.write_firmware = job.read_firmware = job.write_banks = job.read_banks = true;
  }

  test::TempDir project;
  Update_Job job;
  std::map<Target, std::string> stored;  // what the device's store received
  std::vector<std::string> device_lines, printed;
  // Takes a name, one callback for firmware, one for both banks together, and a sink for its log
  // lines. The callbacks use stored and device_lines, which are declared above so that they exist
  // before the device and outlive it. An empty Status reports success.
  Gateway_Device device{"test gateway",
                        {[this](std::string_view b) {
                           stored[Target::Firmware] = std::string(b);
                           return Status();
                         },
                         [this](std::string_view b1, std::string_view b2) {
                           stored[Target::Bank1] = std::string(b1);
                           stored[Target::Bank2] = std::string(b2);
                           return Status();
                         }},
                        [this](std::string_view line) { device_lines.emplace_back(line); }};
  // Holds a reference to device and so must stay declared after it.
  Memory_Link link{device};
  // Four attempts in all, the first included; the wait has no effect because Memory_Link does not
  // wait.
  Retry_Policy policy{std::chrono::milliseconds(1), 4};
};

TEST_F(UpdateSession, EverythingAskedForArrivesIntact) {
  ask_for_everything();
  const Update_Outcome out = run();
  ASSERT_EQ(out.exit_status, kExitSuccess) << out.message;
  EXPECT_EQ(stored[Target::Firmware], job.firmware);
  EXPECT_EQ(stored[Target::Bank1], job.bank1);
  EXPECT_EQ(stored[Target::Bank2], job.bank2);
  // 1024 + 176 bytes. At 48 bytes a record this is the 25 records the device reports below.
  EXPECT_EQ(job.bank2.size(), 1200u);  // two blocks, the second short
  EXPECT_TRUE(printed_containing("Read back bank2: identical"));
  EXPECT_NE(std::find(device_lines.begin(), device_lines.end(), "  BACnet records: 25"),
            device_lines.end());
}

TEST_F(UpdateSession, OnlyTheStepsAskedForRun) {
  job.write_banks = true;
  ASSERT_EQ(run().exit_status, kExitSuccess);
  EXPECT_EQ(stored.count(Target::Firmware), 0u);
  EXPECT_FALSE(printed_containing("Reading back"));
  job.write_banks = false;  // no step at all: only the greeting
  // The link's counter runs on over both sessions, so the greeting is measured as a difference.
  const int before = link.sent();
  ASSERT_EQ(run(2).exit_status, kExitSuccess);
  EXPECT_EQ(link.sent(), before + 1);
}

TEST_F(UpdateSession, LostRequestsAndRepliesAreRepeatedNotDoubled) {
  ask_for_everything();
  // 1 greeting, 2 firmware begin, 3-5 its blocks: lose block 1 on the way there and the
  // reply to block 2 on the way back, then the reply to the WriteEnd (8), which the device
  // must answer again without taking the image twice.
  link.lose_requests = {4};
  link.lose_replies = {6, 8};
  const Update_Outcome out = run();
  ASSERT_EQ(out.exit_status, kExitSuccess) << out.message;
  EXPECT_EQ(stored[Target::Firmware], job.firmware);
  EXPECT_EQ(stored[Target::Bank2], job.bank2);
  EXPECT_TRUE(printed_containing("again (attempt 2 of 4)"));
}

TEST_F(UpdateSession, SilentDeviceIsGivenUpAfterTheAttempts) {
  job.write_banks = true;
  // Datagrams 1 to 5 are the greeting, the begin and blocks 0 to 2 of bank1. Block 3 is then sent
  // as 6 to 9, four attempts without a reply, which gives the nine datagrams counted below.
  link.silent_after = 5;
  const Update_Outcome out = run();
  EXPECT_EQ(out.exit_status, kExitNoAnswer);
  EXPECT_NE(out.message.find("bank1 block 3 after 4 attempts"), std::string::npos) << out.message;
  EXPECT_EQ(link.sent(), 5 + 4);
}

TEST_F(UpdateSession, DeviceRefusesADamagedBankAndKeepsTheOldOne) {
  job.write_banks = true;
  ASSERT_EQ(run().exit_status, kExitSuccess);
  const std::string good1 = stored[Target::Bank1];

  std::string damaged = job.bank1;
  // Flips a single bit and keeps the length, so the checksum is what has to notice it. The good
  // bank from the first run must survive both in the store and in the device's own copy.
  damaged[200] ^= 0x04;
  job.bank1 = damaged;
  const Update_Outcome out = run(2);
  EXPECT_EQ(out.exit_status, kExitRefused);
  EXPECT_NE(out.message.find("refused bank1: settings checksum"), std::string::npos) << out.message;
  EXPECT_EQ(stored[Target::Bank1], good1);
  EXPECT_EQ(*device.stored(Target::Bank1), good1);
}

TEST_F(UpdateSession, Bank2NotMatchingItsBank1IsRefusedAndNothingStored) {
  job.write_banks = true;
  // One more record of 48 zero bytes makes 26, while the unchanged bank1 still counts 25.
  job.bank2 += std::string(48, '\0');
  const Update_Outcome out = run();
  EXPECT_EQ(out.exit_status, kExitRefused);
  EXPECT_NE(out.message.find("26 BACnet records but the settings block counts 25"),
            std::string::npos)
      << out.message;
  EXPECT_TRUE(stored.empty());  // bank1 waits for its bank2 and goes with it
}

TEST_F(UpdateSession, ReadBackComparesWithTheFiles) {
  job.read_firmware = true;
  Update_Outcome out = run();
  EXPECT_EQ(out.exit_status, kExitRefused);
  EXPECT_NE(out.message.find("no firmware stored"), std::string::npos) << out.message;

  std::string other = job.firmware;
  other[2100] = 'X';  // in the third block
  // restore() gives the device an image without a transfer, so the read back can be tested on
  // contents that were never sent.
  device.restore(Target::Firmware, other);
  out = run(2);
  EXPECT_EQ(out.exit_status, kExitReadBackDiffers);
  EXPECT_NE(out.message.find("at byte 2100"), std::string::npos) << out.message;

  // The first 2500 bytes agree, so the difference can be found by comparing lengths alone.
  device.restore(Target::Firmware, job.firmware + "!");
  out = run(3);
  EXPECT_EQ(out.exit_status, kExitReadBackDiffers);
  EXPECT_NE(out.message.find("2501 bytes"), std::string::npos) << out.message;
}

TEST_F(UpdateSession, DeviceRefusesBlocksOutsideItsTransfer) {
  // Speaks to the device without the updater, which would not send such requests. If a reply
  // cannot be decoded, a default Message is returned so that the test goes on instead of reading a
  // missing result.
  const auto ask = [&](Message m) {
    const Result<Message> reply = decode(device.handle(encode(m)));
    EXPECT_TRUE(reply);
    return reply ? *reply : Message{};
  };
  // One message is reused and changed step by step, so fields not set again keep their last value.
  // Each request gets a new sequence number, or the device could take it for a repeat of the one
  // before.
  Message m;
  m.session = 9;
  m.type = MessageType::WriteData;
  m.target = Target::Bank1;
  m.sequence = 1;
  m.data = "x";
  EXPECT_EQ(ask(m).type, MessageType::Refused);  // nothing begun

  m.type = MessageType::WriteBegin;
  m.sequence = 2;
  m.size = 1500;
  m.data.clear();
  EXPECT_EQ(ask(m).type, MessageType::Accepted);
  m.type = MessageType::WriteData;
  // The transfer is 1500 bytes long. Offset 100 would fit but is not a multiple of 1024; 1024 +
  // 1024 runs past the end; 2048 starts behind it. None is accepted, so the WriteEnd that follows
  // finds the image incomplete.
  for (auto [seq, offset, length] : {std::tuple{3u, 100u, 1024u}, std::tuple{4u, 1024u, 1024u},
                                     std::tuple{5u, 2048u, 10u}}) {
    m.sequence = seq;
    m.offset = offset;
    m.data.assign(length, 'y');
    EXPECT_EQ(ask(m).type, MessageType::Refused) << "offset " << offset << " length " << length;
  }
  m.type = MessageType::WriteEnd;
  m.sequence = 6;
  const Message end = ask(m);
  EXPECT_EQ(end.type, MessageType::Refused);
  EXPECT_NE(end.data.find("incomplete"), std::string::npos) << end.data;

  m.type = MessageType::WriteBegin;
  m.sequence = 7;
  m.target = Target::Firmware;
  m.size = 9u * 1024 * 1024;
  EXPECT_EQ(ask(m).type, MessageType::Refused);  // more than the device holds
  EXPECT_TRUE(device.handle("not a message").empty());
}

// A hostile boot port: its greeting and its refusal try to clear the terminal and print a
// success line of their own. Both are shown on one line, control characters as '?'.
TEST_F(UpdateSession, TheDevicesTextsArePrintedOnOneLineWithoutControlCharacters) {
  // Plays the device itself: it decodes each request, answers Hello with a greeting and refuses
  // everything else, so that the updater has to show both texts.
  class Hostile_Link final : public Datagram_Link {
   public:
    Status send(std::string_view datagram) override {
      const Result<Message> request = decode(datagram);
      if (!request) return {};
      Message reply = request->type == MessageType::Hello
                          ? reply_to(*request, MessageType::HelloReply)
                          : refusal(*request, "no\x1b[2J\tspace\r\nUpdate finished");
      if (request->type == MessageType::Hello) reply.data = "\x1b[2J\x1b[Hgateway\x07\nUpdate finished";
      pending_ = encode(reply);
      return {};
    }
    std::optional<std::string> receive(std::chrono::milliseconds) override {
      // Hands the reply out once and leaves the slot empty; a second receive() reports a time-out.
      return std::exchange(pending_, std::nullopt);
    }

   private:
    std::optional<std::string> pending_;
  } hostile;
  job.write_banks = true;
  const Update_Outcome out = Run_Update(hostile, job, 1, policy, [this](std::string_view line) { printed.emplace_back(line); });
  EXPECT_EQ(out.exit_status, kExitRefused);
  // ESC and BEL each become '?'. The text stops at the line break, so the forged second line is
  // dropped and not joined to the first.
  EXPECT_TRUE(printed_containing("Device answered: ?[2J?[Hgateway?")) << testing::PrintToString(printed);
  EXPECT_NE(out.message.find(": no?[2J?space"), std::string::npos) << out.message;
  for (const std::string& text : printed) {
    EXPECT_EQ(text.find_first_of("\x1b\x07\t\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Update finished"), std::string::npos) << text;
  }
  EXPECT_EQ(out.message.find_first_of("\x1b\x07\t\r\n"), std::string::npos) << out.message;
  EXPECT_EQ(out.message.find("Update finished"), std::string::npos) << out.message;
}

}  // namespace
}  // namespace mosaicor::update
