// When the twin polls, writes and traps, and what its status shows: PollTime, MaxError,
// OnChange, OnTimer and the trap flags with their Time.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/twin/twin_rows.h"
#include "core/twin/twin_engine.h"

namespace mosaicor::twin {
namespace {

using test::bacnet_read;
using test::bacnet_write;
using test::snmp_int;

constexpr int kReal = 4;

const Time t0{};
// The engine is handed the time with each call, so the tests step through seconds without
// sleeping.
Time at(int ms) { return t0 + Millis(ms); }

TEST(TwinEngine, ReadRowsArePolledEveryPollTimeAndFailAfterMaxErrors) {
  Twin_Banks banks;
  BACnet_Record rec = bacnet_read(0, 2, 2);
  rec.Period = 500;
  rec.Max_Errors = 2;
  banks.bacnet_reads = {rec};
  Twin_Engine twin(banks, t0);

  EXPECT_EQ(twin.due_reads(at(0)), std::vector<int>{0});
  EXPECT_TRUE(twin.due_reads(at(900)).empty()) << "asked and not yet answered";
  twin.read_answered(0, 21.5f, at(100));
  // 21.5 is stored times ten: 215 is 0x00D7, low byte first.
  EXPECT_EQ(twin.array().bytes(0, 2), std::string("\xD7\x00", 2));
  // The period runs from the time of asking, 0 ms, and not from the answer at 100 ms: the next
  // poll is due at 500, not at 600.
  EXPECT_TRUE(twin.due_reads(at(499)).empty());
  ASSERT_EQ(twin.due_reads(at(500)), std::vector<int>{0});

  // Two failures in a row are borne, the third marks the row; the bytes keep their value.
  twin.read_failed(0, "no answer", at(600));
  // The failure at 600 ms is the first, so the row is still good when checked before the polls at
  // 1000 and 1500. The failure at 1500 is the third and exceeds Max_Errors = 2.
  for (int ms : {1000, 1500}) {
    EXPECT_FALSE(twin.status()[0].failing);
    ASSERT_EQ(twin.due_reads(at(ms)), std::vector<int>{0});
    twin.read_failed(0, "no answer", at(ms));
  }
  const Row_Status s = twin.status()[0];
  EXPECT_TRUE(s.failing);
  EXPECT_EQ(s.error, "no answer");
  // Polls went out at 0, 500, 1000 and 1500 ms; the failed ones count as well.
  EXPECT_EQ(s.count, 4u);
  EXPECT_EQ(twin.array().bytes(0, 2), std::string("\xD7\x00", 2));
  EXPECT_FALSE(twin.every_read_answered());

  ASSERT_EQ(twin.due_reads(at(2000)), std::vector<int>{0});
  // One good answer is enough to clear the mark, however many failures came before.
  twin.read_answered(0, 20.0f, at(2000));
  EXPECT_FALSE(twin.status()[0].failing);
  EXPECT_TRUE(twin.every_read_answered());
}

TEST(TwinEngine, AnAnswerTheRowCannotStoreCountsAsAFailure) {
  Twin_Banks banks;
  banks.bacnet_reads = {bacnet_read(0, 2)};  // no conversion: a Real does not fit
  Twin_Engine twin(banks, t0);
  ASSERT_EQ(twin.due_reads(t0).size(), 1u);
  twin.read_answered(0, 21.5f, t0);
  EXPECT_TRUE(twin.status()[0].failing);
  EXPECT_NE(twin.status()[0].error.find("Real takes 4 bytes"), std::string::npos);
  // A row counts as tried once its request has had an outcome, even a failure; counting as
  // answered takes a value that could be stored.
  EXPECT_TRUE(twin.every_read_tried());
  EXPECT_FALSE(twin.every_read_answered());
}

TEST(TwinEngine, OnChangeWritesWhenTheBytesChangeAndRetriesAFailure) {
  Twin_Banks banks;
  banks.bacnet_writes = {bacnet_write(4, 2, kReal, 2)};
  // This row shares bytes 4 and 5 with the BACnet write row, so an SNMP set is what changes the
  // bytes that row watches. The 235 set below leaves as 23.5 because the write row's conversion
  // divides by ten.
  banks.snmp_writes = {snmp_int(4, 0, 16)};
  Twin_Engine twin(banks, t0);
  EXPECT_TRUE(twin.due_writes(at(0)).empty()) << "the array as it starts is no change";

  ASSERT_TRUE(twin.snmp_set(0, std::int32_t{235}));
  auto due = twin.due_writes(at(10));
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].value, Field_Value{23.5f});
  EXPECT_TRUE(twin.due_writes(at(20)).empty()) << "in flight";
  twin.write_failed(0, "no answer", at(30));
  // The retry delay counts from the failure at 30 ms, not from the sending at 10 ms; one
  // millisecond before it ends nothing is due.
  EXPECT_TRUE(twin.due_writes(at(30) + kWriteRetry - Millis(1)).empty());
  ASSERT_EQ(twin.due_writes(at(30) + kWriteRetry).size(), 1u);
  twin.write_done(0, at(1100));
  EXPECT_TRUE(twin.due_writes(at(5000)).empty()) << "written: no change since";
  // Changes are found by comparing bytes, so setting 235 again leaves nothing to send.
  ASSERT_TRUE(twin.snmp_set(0, std::int32_t{235}));
  EXPECT_TRUE(twin.due_writes(at(5000)).empty()) << "the same value is no change";
}

TEST(TwinEngine, OnTimerWritesEveryPeriodAndARowWithNeitherFlagNever) {
  Twin_Banks banks;
  BACnet_Record timer = bacnet_write(4, 2, kReal, 2);
  // The helper's row has the OnChange flag set; clearing it leaves the period as the sole trigger.
  // The cast is needed because ~ widens the flag to int.
  timer.Flags &= static_cast<std::uint8_t>(~kFlagOnChange);
  timer.Period = 500;
  BACnet_Record neither = timer;
  neither.Period = 0;
  banks.bacnet_writes = {timer, neither};
  Twin_Engine twin(banks, t0);
  // The first timer write comes after a full period, not at the start.
  EXPECT_TRUE(twin.due_writes(at(499)).empty());
  for (int ms : {500, 1000}) {
    auto due = twin.due_writes(at(ms));
    ASSERT_EQ(due.size(), 1u) << ms;
    EXPECT_EQ(due[0].row, 0);
    twin.write_done(0, at(ms));
  }
  // The row without a trigger is reported in the status, so that its silence can be explained.
  EXPECT_NE(twin.status()[1].error.find("never written"), std::string::npos);
}

TEST(TwinEngine, TrapsFollowTheirFlags) {
  Twin_Banks banks;
  // The three rows read the same two bytes and differ in their trap flag alone, so a difference in
  // what they send comes from the flag.
  TSNMP_Rec on_change = snmp_int(0, 0, 16);
  on_change.Flags |= kSnmpTrapOnChange;
  TSNMP_Rec on_timer = snmp_int(0, 0, 16);
  on_timer.Flags |= kSnmpTrapOnTimer;
  on_timer.Time = 300;
  TSNMP_Rec on_command = snmp_int(0, 0, 16);
  on_command.Flags |= kSnmpTrapOnCommand;
  banks.snmp_reads = {on_change, on_timer, on_command};
  banks.bacnet_reads = {bacnet_read(0, 2, 1)};
  Twin_Engine twin(banks, t0);

  auto rows = [](const std::vector<Twin_Engine::Trap_Job>& jobs) {
    std::vector<std::string> out;
    for (const auto& j : jobs) out.push_back(std::to_string(j.row) + " " + j.reason + " " + value_text(j.value));
    return out;
  };
  EXPECT_TRUE(twin.due_traps(at(0)).empty()) << "the starting value is no change";
  twin.due_reads(at(0));
  twin.read_answered(0, 7.0f, at(10));
  // The timer row stays silent here: its 300 ms have not yet passed.
  EXPECT_EQ(rows(twin.due_traps(at(10))), std::vector<std::string>{"0 change 7"});
  EXPECT_TRUE(twin.due_traps(at(20)).empty()) << "no change since";
  EXPECT_EQ(rows(twin.due_traps(at(300))), std::vector<std::string>{"1 timer 7"});
  EXPECT_TRUE(twin.due_traps(at(599)).empty());
  // The command is kept until the next call of due_traps, where it comes out together with the
  // timer trap due at 600 ms, in row order.
  twin.snmp_command();
  EXPECT_EQ(rows(twin.due_traps(at(600))), (std::vector<std::string>{"1 timer 7", "2 command 7"}));
}

// A device's NaN never reaches the bytes; bytes that hold no number (here from an Octet
// String) serve the last good value instead of an error that would break a manager's walk.
TEST(TwinEngine, NoNumberIsARowProblemAndSnmpServesTheLastGoodValue) {
  Twin_Banks banks;
  BACnet_Record octets = bacnet_read(0, 4);
  // Another instance makes this a different object on the device, though both rows write the same
  // four bytes. Row 1 can thus put bytes there that row 0 would refuse.
  octets.Instance = 2;
  banks.bacnet_reads = {bacnet_read(0, 4), octets};
  banks.snmp_reads = {snmp_int(0, 0, 32, 1)};
  Twin_Engine twin(banks, t0);
  ASSERT_EQ(twin.due_reads(t0).size(), 2u);
  twin.read_answered(0, 21.5f, at(1));
  twin.read_failed(1, "no answer", at(1));
  // The SNMP row turns the stored Float into an integer by rounding: 21.5 becomes 22.
  EXPECT_EQ(twin.snmp_get(0), Snmp_Value{std::int32_t{22}});
  int ms = 0;
  // Real and Double values are both tried, since each type has its own NaN and infinities.
  for (const Field_Value& v : {Field_Value{std::nanf("")}, Field_Value{-INFINITY}, Field_Value{double(INFINITY)}}) {
    ms += 1000;
    ASSERT_EQ(twin.due_reads(at(ms)).size(), 2u);
    twin.read_answered(0, v, at(ms));
    // Row 1 fails in every round, so it leaves the shared bytes to row 0.
    twin.read_failed(1, "no answer", at(ms));
    const Row_Status s = twin.status()[0];
    EXPECT_TRUE(s.failing) << value_text(v);
    EXPECT_NE(s.error.find("the device sent"), std::string::npos) << s.error;
    EXPECT_EQ(s.value, "21.5") << "the last good value stays";
    // 21.5 as a 32-bit float is 0x41AC0000, stored low byte first.
    EXPECT_EQ(twin.array().bytes(0, 4), std::string("\x00\x00\xAC\x41", 4));
    EXPECT_EQ(twin.snmp_get(0), Snmp_Value{std::int32_t{22}});
  }
  ASSERT_EQ(twin.due_reads(at(4000)).size(), 2u);
  // An Octet String is stored as raw bytes with no check for a number, which is how 0x7FC00000, a
  // NaN, gets into the array. The SNMP row then has to cope with it when it reads.
  twin.read_answered(1, std::string("\x00\x00\xC0\x7F", 4), at(4000));  // a NaN's bytes
  EXPECT_EQ(twin.snmp_get(0), Snmp_Value{std::int32_t{22}});
  // The status lists the BACnet reads first, so index 2 is the SNMP row.
  EXPECT_NE(twin.status()[2].error.find("serving the last good value"), std::string::npos) << twin.status()[2].error;
  twin.read_answered(0, 1.0f, at(4000));
  EXPECT_EQ(twin.snmp_get(0), Snmp_Value{std::int32_t{1}});
  EXPECT_EQ(twin.status()[2].error, "") << "a number again clears the problem";
}

TEST(TwinEngine, RowsTheTwinCannotRunAreShownAndLeftAlone) {
  Twin_Banks banks;
  // Two bytes from offset 1023 would need byte 1024, one past the end of the array.
  banks.bacnet_reads = {bacnet_read(1023, 2)};
  banks.snmp_reads = {snmp_int(0, 0, 16, 2)};
  Twin_Engine twin(banks, t0);
  EXPECT_TRUE(twin.due_reads(t0).empty());
  // A row that can't run counts as tried, or waiting for the first round of polls would have no
  // end. It doesn't count as answered.
  EXPECT_TRUE(twin.every_read_tried());
  EXPECT_FALSE(twin.every_read_answered());
  EXPECT_EQ(twin.snmp_get(0), Snmp_Value{std::int32_t{0}}) << "a row that cannot run serves 0, no error";
  const auto status = twin.status();
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[0].error, "not run: runs past byte 1023 of the shared array");
  EXPECT_EQ(status[0].name, "Analog Value 0 at 0.0.0.0");
  EXPECT_NE(status[1].error.find("not run: a Float conversion"), std::string::npos);
}

// The scheduler on a simulated clock: 300 Poll Time 0 rows of one device that answers every
// read 50 ms late, beside a Timer write every 500 ms to another device, the BACnet side's
// 200 slots in all. Every row is polled, about as often as every other, every write goes
// out on time, and the rows that wait say why.
TEST(TwinEngine, ASlowDeviceNeitherStarvesRowsNorHoldsBackWrites) {
  Twin_Banks banks;
  for (int i = 0; i < 300; ++i) {
    BACnet_Record rec = bacnet_read(i, 1, 1);  // Float to Int
    rec.Period = 0;
    rec.Instance = static_cast<std::uint32_t>(i + 1);
    rec.Device_Address = {1, 0, 0, 127};  // 127.0.0.1
    banks.bacnet_reads.push_back(rec);
  }
  BACnet_Record timer = bacnet_write(400, 2, kReal, 2);
  timer.Flags &= static_cast<std::uint8_t>(~kFlagOnChange);
  timer.Period = 500;
  timer.Device_Address = {2, 0, 0, 127};
  banks.bacnet_writes = {timer};
  Twin_Engine twin(banks, t0);

  // One request on its way and the time its simulated answer arrives.
  struct In_Flight {
    bool write;
    int row;
    Time answer_at;
  };
  std::vector<In_Flight> in_flight;
  std::vector<Time> writes_sent;
  const int kRunMs = 4000;
  for (int ms = 0; ms <= kRunMs; ++ms) {  // the event loop, one tick a millisecond
    const Time now = at(ms);
    // Answers are delivered before new requests are asked for, so a slot freed in this tick can be
    // used again in the same tick.
    for (auto it = in_flight.begin(); it != in_flight.end();) {
      if (it->answer_at > now) {
        ++it;
        continue;
      }
      if (it->write) twin.write_done(it->row, now);
      else twin.read_answered(it->row, 1.0f, now);
      it = in_flight.erase(it);
    }
    // The subtraction is unsigned and would wrap if more requests were out than allowed; the
    // assertion below ends the test before that can happen.
    const Twin_Engine::Due_Requests due = twin.due_requests(now, kMaxRequestsInFlight - in_flight.size());
    for (const auto& w : due.writes) {
      writes_sent.push_back(now);
      in_flight.push_back({true, w.row, now + Millis(5)});
    }
    for (int row : due.reads) in_flight.push_back({false, row, now + Millis(50)});
    ASSERT_LE(in_flight.size(), kMaxRequestsInFlight);
    if (ms == 10) {
      // The device's slots are taken: the others wait, not yet overdue.
      EXPECT_EQ(in_flight.size(), kMaxRequestsPerDevice);
      EXPECT_EQ(twin.status()[299].overdue, "");
    }
  }
  // A Timer write every 500 ms, each within a tick of its time.
  ASSERT_EQ(writes_sent.size(), static_cast<std::size_t>(kRunMs / 500));
  for (std::size_t i = 0; i < writes_sent.size(); ++i) EXPECT_EQ(writes_sent[i], at(500 * static_cast<int>(i + 1)));
  // 50 reads each 50 ms: 1,000 a second shared by 300 rows, every row polled, none far behind.
  std::uint64_t fewest = UINT64_MAX, most = 0;
  const std::vector<Row_Status> status = twin.status();
  for (int i = 0; i < 300; ++i) {
    fewest = std::min(fewest, status[i].count);
    most = std::max(most, status[i].count);
  }
  // 4000 ms hold 80 rounds of 50 reads, 4,000 in all or about 13.3 for each of the 300 rows. The
  // bound of 12 leaves some room, while a spread of at most 1 shows that the turns go round
  // evenly.
  EXPECT_GE(fewest, 12u);
  EXPECT_LE(most - fewest, 1u);
  // Each row waits about 0.3 s between its polls: none is overdue.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(status[i].overdue, "") << i;
}

TEST(TwinEngine, ARowThatWaitsPastItsTimeSaysWhy) {
  Twin_Banks banks;
  // Rows 0 to busy are one more than the device may have in flight, so row busy is the one left
  // waiting. Row last belongs to another device.
  const int busy = static_cast<int>(kMaxRequestsPerDevice);  // rows 0 to busy: one device
  for (int i = 0; i <= busy; ++i) banks.bacnet_reads.push_back(bacnet_read(i, 1, 1));
  BACnet_Record other = bacnet_read(busy + 1, 1, 1);
  other.Device_Address = {9, 0, 0, 127};
  banks.bacnet_reads.push_back(other);
  const int last = busy + 1;
  Twin_Engine twin(banks, t0);
  // 100 slots are more than there are rows, so what holds row busy back is the limit per device
  // and not the total.
  const std::vector<int> first = twin.due_requests(at(0), 100).reads;
  ASSERT_EQ(first.size(), kMaxRequestsPerDevice + 1);
  EXPECT_EQ(first.back(), last) << "the other device's row passes the one whose device is full";
  twin.read_answered(last, 1.0f, at(10));

  // With no slot free at all, even the idle device's row has to wait. Row busy has been due since
  // 0 ms and is reported; row last has been due since 1000 ms, and half a second late is still
  // tolerated.
  EXPECT_TRUE(twin.due_requests(at(1500), 0).reads.empty());
  EXPECT_EQ(twin.status()[busy].overdue, "overdue by 1.5 s: no free request slot (50 waiting for answers)");
  EXPECT_EQ(twin.status()[last].overdue, "") << "due 0.5 s ago";
  EXPECT_EQ(twin.due_requests(at(1600), 5).reads, std::vector<int>{last});
  // Free slots were offered this time, so the reason changes from the total limit to the limit of
  // the row's own device.
  EXPECT_EQ(twin.status()[busy].overdue, "overdue by 1.6 s: its device is slow: 50 requests wait for its answers");
  // A failure frees the device's slot just as an answer does. That single slot goes to row busy,
  // which has waited since 0 ms, and not back to row 0.
  twin.read_failed(0, "no answer", at(1650));
  EXPECT_EQ(twin.due_requests(at(1700), 5).reads, std::vector<int>{busy});
  EXPECT_EQ(twin.status()[busy].overdue, "");
}

}  // namespace
}  // namespace mosaicor::twin
