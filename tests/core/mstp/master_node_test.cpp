// The MS/TP master node on a simulated line and clock: the frames it sends, to whom and
// when (turnaround, usage time-out, reply time-out, lost token and its slot), what it
// hands up, and a duplicate MAC.
#include <gtest/gtest.h>

#include <vector>

#include "core/mstp/master_node.h"

namespace mosaicor::mstp {
namespace {

using namespace std::chrono_literals;

// Runs a master node on a simulated line where time moves only when the test moves it. Line steps
// the clock from one deadline of the node to the next, decodes what the node transmits and keeps
// it in `sent` with its time, while hear() plays the other stations. The tests compare those
// frames and times with the node's own Timing values. Where the node must already have a
// successor, join_ring_after_1 first brings it into a ring with station 1.
struct Sent {
  // The start of the transmission; its end is this plus one octet time for each octet.
  Clock::time_point at;
  Frame frame;
};

// One node on a line that only the test's frames share with it.
struct Line {
  // Declared before `node` because the constructor passes it on, and members are initialised in
  // the order of their declaration.
  Clock::time_point now{};
  Master_Node node;
  std::vector<Sent> sent;
  Receiver decoder;
  bool echo = false;  // the adapter gives back what the node sends

  explicit Line(Node_Settings s) : node(s, now) {}
  const Timing& timing() const { return node.settings().timing; }

  // Drains everything the node wants to send at `now`. It has to follow each call that may make
  // the node transmit, or the frame would be missing from `sent`.
  void collect() {
    while (std::optional<Transmission> t = node.take_transmission(now)) {
      for (char ch : t->octets)
        if (decoder.feed(static_cast<std::uint8_t>(ch), t->at) == Receive_Event::Valid_Frame)
          sent.push_back({t->at, decoder.frame()});
      // The echo arrives when the last octet has left: for a token of 8 octets, 8 octet times
      // after its start.
      if (echo) node.receive(t->octets, t->at + timing().octet_time() * static_cast<long>(t->octets.size()));
    }
  }
  // Lets time run to `t`, each timer on its time.
  void run_to(Clock::time_point t) {
    // The bound keeps a node whose deadline never moves on from hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
      const Clock::time_point d = node.next_deadline();
      if (d > t) break;
      // A deadline may already have passed; the clock must not go back to it.
      now = std::max(now, d);
      node.run(now);
      collect();
      // If the deadline is due and running the node did not move it, the clock goes on by 1 us.
      // Without this step, a timer that fires only strictly after its time would be asked again at
      // the same instant.
      if (d == node.next_deadline() && d <= now) now += 1us;
    }
    now = std::max(now, t);
    node.run(now);
    collect();
  }
  void run_for(std::chrono::microseconds d) { run_to(now + d); }
  // Runs until the node has sent `count` more frames (within `bound`).
  bool run_until_sent(std::size_t count, std::chrono::microseconds bound = 5s) {
    // Counted from what was sent before the call. Time goes in steps of 1 ms, so a step that sends
    // several frames can pass the target.
    const std::size_t target = sent.size() + count;
    const Clock::time_point end = now + bound;
    while (sent.size() < target && now < end) run_for(1ms);
    return sent.size() >= target;
  }
  // Another station's frame, its last octet arriving now (after the line is free).
  void hear(const Frame& f) {
    run_for(timing().turnaround());
    const std::string octets = encode_frame(f);
    // The clock jumps over the time the frame takes on the line without running the node's timers,
    // and the node then gets all octets at once.
    now += timing().octet_time() * static_cast<long>(octets.size());
    node.receive(octets, now);
    collect();
  }
  // Needs at least one sent frame, so the tests first assert that run_until_sent succeeded.
  const Frame& last() const { return sent.back().frame; }
};

// With Max Master 5 the node polls only addresses 0 to 5, which keeps the expected lists short.
Node_Settings settings(std::uint8_t mac, std::uint8_t max_master = 5, std::uint8_t max_info = 1) {
  Node_Settings s;
  s.mac = mac;
  s.max_master = max_master;
  s.max_info_frames = max_info;
  s.timing = timing_for_baud(38400);
  return s;
}

// These helpers take the sender first, while Frame holds the destination first, hence the swapped
// order.
Frame token(std::uint8_t from, std::uint8_t to) { return {Frame_Type::Token, to, from, {}}; }
Frame pfm(std::uint8_t from, std::uint8_t to) { return {Frame_Type::Poll_For_Master, to, from, {}}; }
Frame reply_to_pfm(std::uint8_t from, std::uint8_t to) { return {Frame_Type::Reply_To_Poll_For_Master, to, from, {}}; }

// The node at 3 with 1 found as its next station, having just passed the token to 1.
void join_ring_after_1(Line& line) {
  // The node knows no successor yet, so after the token it polls from the address after its own,
  // 4, until it reaches 1.
  line.hear(token(1, 3));
  ASSERT_TRUE(line.run_until_sent(1));
  ASSERT_EQ(line.last(), pfm(3, 4));
  while (line.last() != pfm(3, 1)) ASSERT_TRUE(line.run_until_sent(1));
  line.hear(reply_to_pfm(1, 3));
  ASSERT_TRUE(line.run_until_sent(1));
  ASSERT_EQ(line.last(), token(3, 1));
  EXPECT_EQ(line.node.next_station(), 1);
}

TEST(MstpMasterNode, AnswersAPollForItselfAfterTheTurnaroundOnly) {
  Line line(settings(3));
  line.hear(pfm(1, 4));
  line.hear(pfm(1, 3));
  const Clock::time_point heard = line.now;
  ASSERT_TRUE(line.run_until_sent(1));
  // One frame only, so the poll for station 4 was left unanswered.
  EXPECT_EQ(line.sent.size(), 1u);
  EXPECT_EQ(line.last(), reply_to_pfm(3, 1));
  EXPECT_GE(line.sent.back().at, heard + line.timing().turnaround());
  EXPECT_LT(line.sent.back().at, heard + line.timing().turnaround() + 1ms);
}

TEST(MstpMasterNode, WithTheTokenItSendsThenPollsEachAddressUpToMaxMasterForItsSuccessor) {
  Line line(settings(3));
  line.node.queue(9, "request", true);
  line.hear(token(1, 3));
  ASSERT_TRUE(line.run_until_sent(1));
  EXPECT_EQ(line.last(), (Frame{Frame_Type::Data_Expecting_Reply, 9, 3, "request"}));
  line.hear({Frame_Type::Data_Not_Expecting_Reply, 3, 9, "answer"});
  const std::optional<Received_Npdu> r = line.node.take_received();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->source, 9);
  EXPECT_EQ(r->npdu, "answer");
  // No successor known: Poll-For-Master to 4, 5 (Max Master), 0, 1, each after Tusage_timeout of silence.
  std::vector<std::uint8_t> polled;
  while (polled.empty() || polled.back() != 1) {
    const Clock::time_point before = line.now;
    ASSERT_TRUE(line.run_until_sent(1));
    ASSERT_EQ(line.last().type, Frame_Type::Poll_For_Master);
    // The first poll follows the answer directly; only the later ones must wait for the address
    // before them to stay silent.
    if (!polled.empty()) {
      EXPECT_GE(line.sent.back().at - before, line.timing().usage_timeout);
    }
    polled.push_back(line.last().destination);
  }
  EXPECT_EQ(polled, (std::vector<std::uint8_t>{4, 5, 0, 1}));
  line.hear(reply_to_pfm(1, 3));
  ASSERT_TRUE(line.run_until_sent(1));
  EXPECT_EQ(line.last(), token(3, 1));
}

TEST(MstpMasterNode, WaitsForAReplyUntilTheReplyTimeoutOrAReplyPostponed) {
  for (bool postponed : {false, true}) {
    Line line(settings(3));
    line.node.queue(9, "request", true);
    line.hear(token(1, 3));
    ASSERT_TRUE(line.run_until_sent(1));
    // The wait is measured from the end of the request: the header, 7 octets of "request" and 2
    // octets of data CRC.
    const Clock::time_point request_end = line.sent.back().at + line.timing().octet_time() * (kHeaderSize + 7 + 2);
    if (postponed) line.hear({Frame_Type::Reply_Postponed, 3, 9, {}});
    ASSERT_TRUE(line.run_until_sent(1));
    // Either way the node gives up waiting and goes on with the token, here to look for a
    // successor.
    EXPECT_EQ(line.last(), pfm(3, 4)) << postponed;
    const auto waited = line.sent.back().at - request_end;
    if (postponed) {
      EXPECT_LT(waited, 10ms);
      EXPECT_EQ(line.node.counts().replies_postponed, 1u);
    } else {
      EXPECT_GE(waited, line.timing().reply_timeout);
      EXPECT_LT(waited, line.timing().reply_timeout + 2ms);
      EXPECT_EQ(line.node.counts().reply_timeouts, 1u);
    }
  }
}

TEST(MstpMasterNode, SendsAtMostMaxInfoFramesPerToken) {
  Line line(settings(3, 5, 2));
  join_ring_after_1(line);
  for (const char* npdu : {"a", "b", "c"}) line.node.queue(kBroadcastMac, npdu, false);
  line.hear(token(1, 3));
  // Two data frames and then the token; "c" stays queued until the token comes back.
  ASSERT_TRUE(line.run_until_sent(3));
  EXPECT_EQ(line.sent[line.sent.size() - 3].frame.data, "a");
  EXPECT_EQ(line.sent[line.sent.size() - 2].frame.data, "b");
  EXPECT_EQ(line.last(), token(3, 1));
  line.hear(token(1, 3));
  ASSERT_TRUE(line.run_until_sent(1));
  EXPECT_EQ(line.last().data, "c");
  EXPECT_EQ(line.last().type, Frame_Type::Data_Not_Expecting_Reply);
}

TEST(MstpMasterNode, RetriesTheTokenOnceThenLooksForANewSuccessor) {
  Line line(settings(3));
  join_ring_after_1(line);
  const Clock::time_point passed = line.sent.back().at;
  ASSERT_TRUE(line.run_until_sent(1));
  EXPECT_EQ(line.last(), token(3, 1));
  EXPECT_GE(line.sent.back().at - passed, line.timing().usage_timeout);
  // After a second silence the successor is given up and the search starts at the address after
  // it, 2.
  ASSERT_TRUE(line.run_until_sent(1));
  EXPECT_EQ(line.last(), pfm(3, 2));
  EXPECT_EQ(line.node.counts().token_retries, 1u);
}

TEST(MstpMasterNode, ATokenTakenUpIsNotRetried) {
  Line line(settings(3));
  join_ring_after_1(line);
  line.hear(token(1, 4));  // station 1 uses the token: passes it on
  line.run_for(400ms);
  EXPECT_EQ(line.last(), token(3, 1));
  // A retry would be the same token(3, 1) again, so only the counter tells that none was sent.
  EXPECT_EQ(line.node.counts().token_retries, 0u);
}

TEST(MstpMasterNode, OnASilentLineItMakesTheTokenInItsSlotAndBecomesSoleMaster) {
  Line line(settings(3));
  line.node.queue(7, "hello", false);
  ASSERT_TRUE(line.run_until_sent(1));
  // Tno_token plus three slots after the last octet (here: the start).
  EXPECT_GE(line.sent.back().at - Clock::time_point{}, line.timing().no_token + 3 * line.timing().slot);
  // The fourth slot would be station 4's. With the usual 500 ms and 10 ms, node 3 must start from
  // 530 ms and before 540 ms.
  EXPECT_LT(line.sent.back().at - Clock::time_point{}, line.timing().no_token + 4 * line.timing().slot);
  EXPECT_EQ(line.last(), pfm(3, 4));
  std::vector<std::uint8_t> polled{4};
  while (line.last().type == Frame_Type::Poll_For_Master) {
    ASSERT_TRUE(line.run_until_sent(1));
    if (line.last().type == Frame_Type::Poll_For_Master) polled.push_back(line.last().destination);
  }
  // All addresses up to Max Master but its own. None answered, so the node keeps the token, and
  // the data queued at the start goes out only now.
  EXPECT_EQ(polled, (std::vector<std::uint8_t>{4, 5, 0, 1, 2}));
  EXPECT_TRUE(line.node.sole_master());
  EXPECT_EQ(line.last(), (Frame{Frame_Type::Data_Not_Expecting_Reply, 7, 3, "hello"}));
  EXPECT_EQ(line.node.counts().lost_tokens, 1u);
}

TEST(MstpMasterNode, AnotherNodeInItsSlotKeepsItFromMakingAToken) {
  Line line(settings(3));
  // Past the time-out but still two slots before the node's own turn.
  line.run_for(line.timing().no_token + line.timing().slot);  // lost token seen
  line.hear(pfm(1, 2));                                        // station 1's slot came first
  // The poll heard restarts the silence, so 10 ms short of a full time-out the node must still be
  // quiet.
  line.run_for(line.timing().no_token - 10ms);
  EXPECT_TRUE(line.sent.empty());
}

TEST(MstpMasterNode, ADataRequestGetsReplyPostponedAndGoesUp) {
  Line line(settings(3));
  line.hear({Frame_Type::Data_Expecting_Reply, 3, 9, "confirmed"});
  line.hear({Frame_Type::Data_Not_Expecting_Reply, kBroadcastMac, 9, "broadcast"});
  line.hear({Frame_Type::Data_Not_Expecting_Reply, 4, 9, "not ours"});
  line.run_for(10ms);
  // Only the request addressed to the node gets a reply; a broadcast gets none.
  ASSERT_EQ(line.sent.size(), 1u);
  EXPECT_EQ(line.sent.front().frame, (Frame{Frame_Type::Reply_Postponed, 9, 3, {}}));
  std::optional<Received_Npdu> a = line.node.take_received(), b = line.node.take_received();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->expecting_reply);
  EXPECT_FALSE(a->broadcast);
  EXPECT_TRUE(b->broadcast);
  EXPECT_EQ(b->npdu, "broadcast");
  // The frame for station 4 was not handed up.
  EXPECT_FALSE(line.node.take_received());
}

TEST(MstpMasterNode, AnAdapterThatEchoesItsFramesIsNoDuplicateNorATokenUser) {
  Line line(settings(3));
  line.echo = true;
  join_ring_after_1(line);
  // Echoed frames carry the node's own address as their source, just as frames from a duplicate
  // would.
  EXPECT_FALSE(line.node.duplicate_mac());
  // The echo of the token passed is not station 1 using it: the pass is retried on silence.
  const Clock::time_point passed = line.sent.back().at;
  ASSERT_TRUE(line.run_until_sent(1));
  EXPECT_EQ(line.last(), token(3, 1));
  EXPECT_GE(line.sent.back().at - passed, line.timing().usage_timeout);
  EXPECT_EQ(line.node.counts().duplicate_mac, 0u);
}

TEST(MstpMasterNode, AFrameFromItsOwnMacSilencesIt) {
  Line line(settings(3));
  line.hear(token(3, 5));
  EXPECT_TRUE(line.node.duplicate_mac());
  // A token and a poll that the node would otherwise have to act on, followed by a silence long
  // enough for it to claim a lost token.
  line.hear(token(1, 3));
  line.hear(pfm(1, 3));
  line.run_for(2s);
  EXPECT_TRUE(line.sent.empty());
}

}  // namespace
}  // namespace mosaicor::mstp
