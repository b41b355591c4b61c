// The checkout's run fed by hand: which requests each point makes, and the verdict its
// answers give.
#include <gtest/gtest.h>

#include <functional>

#include "core/checkout/checkout_run.h"
#include "core/twin/bacnet_values.h"
#include "tests/core/checkout/plan_project.h"

namespace mosaicor::checkout {
namespace {

using Clock = Checkout_Run::Clock;
using bacnet::Value;
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets a fresh fixture, so the project folder, plan, clock and both logs start anew.
// Within one test they are shared, and a second drive goes on from where the first left them.
struct CheckoutRun : ::testing::Test {
  void SetUp() override {
    // The project must be on disk before its documents are loaded. A failed ASSERT in SetUp keeps
    // the test body from running, so no test works on an empty plan.
    test::write_plan_project(project.path());
    auto p = make_checkout_plan(load_project_documents(project.path().string()));
    ASSERT_TRUE(p) << p.error();
    plan = std::move(*p);
  }
  Device_Answer ack(Value v) { return {bacnet::Outcome::Ack, {v}, ""}; }
  // Runs until done: `device` answers every device request, `gateway` every SNMP request.
  // The clock moves on 100 ms each round.
  void drive(Checkout_Run& run, const std::function<Device_Answer(const Device_Request&)>& device,
             const std::function<Snmp_Answer(const Snmp_Request&)>& gateway, int rounds = 200) {
    // The round limit ends the loop for a run that never gets done: 200 rounds of 100 ms are 20
    // seconds on this clock, with no real waiting. Every request of a round is answered at the
    // same `now` it was handed out at.
    for (int i = 0; i < rounds && !run.done(); ++i, now += std::chrono::milliseconds(100)) {
      const Work w = run.next(now);
      for (const Device_Request& d : w.device) {
        device_log.push_back(d);
        run.answer(d.id, device(d), now);
      }
      for (const Snmp_Request& s : w.snmp) {
        snmp_log.push_back(s);
        run.answer(s.id, gateway(s), now);
      }
    }
    // ASSERT returns from drive only, not from the test that called it, whose own checks still run
    // afterwards.
    ASSERT_TRUE(run.done());
  }
  Snmp_Answer value(std::int32_t v) { return {Snmp_Answer::Kind::Value, v, ""}; }

  test::TempDir project;
  Checkout_Plan plan;
  // The real clock gives only the starting point; after that time moves in drive alone, so timings
  // don't depend on the machine's speed.
  Clock::time_point now = Clock::now();
  std::vector<Device_Request> device_log;
  std::vector<Snmp_Request> snmp_log;
};

TEST_F(CheckoutRun, AReadPointPassesWhenTheGatewayShowsWhatEitherReadingGives) {
  struct Case {
    const char* what;
    float first, second;
    std::int32_t got;
    Verdict verdict;
    const char* expected;
  } cases[] = {
      {"steady", 21.5f, 21.5f, 215, Verdict::Pass, "215"},
      {"the second reading", 21.5f, 22.0f, 220, Verdict::Pass, "215 to 220"},
      {"between two readings of a value that moved", 21.5f, 22.0f, 218, Verdict::Pass, "215 to 220"},
      {"a wrong scale", 21.5f, 21.5f, 2150, Verdict::Mismatch, "215"},
  };
  // The row scales by 10, so 21.5 and 22.0 give the range 215 to 220. 218 equals neither reading
  // but lies between them and passes, while 2150 is outside.
  for (const Case& c : cases) {
    Checkout_Run run(plan, {.only = {"SNMP Read 1"}});
    int reads = 0;
    // The first read gets `first` and each later one `second`, as if the value moved while the
    // gateway was being asked.
    drive(run, [&](const Device_Request&) { return ack(Value::of_real(reads++ == 0 ? c.first : c.second)); },
          [&](const Snmp_Request&) { return value(c.got); });
    ASSERT_EQ(run.results().size(), 1u);
    const Point_Result& r = run.results()[0];
    EXPECT_EQ(r.verdict, c.verdict) << c.what << ": " << r.note;
    EXPECT_EQ(r.expected, c.expected) << c.what;
    EXPECT_EQ(r.got, std::to_string(c.got)) << c.what;
    EXPECT_EQ(reads, 2) << c.what << ": the device before and after the gateway";
    // Timed on the run's clock (three rounds of 100 ms here), not the machine's.
    EXPECT_GE(r.seconds, 0.15) << c.what;
  }
}

TEST_F(CheckoutRun, SilenceOnEitherSideIsNamed) {
  Checkout_Run silent_device(plan, {});
  // A default Device_Answer stands for no answer. The gateway lambda is there only because drive
  // needs one.
  drive(silent_device, [](const Device_Request&) { return Device_Answer{}; },
        [&](const Snmp_Request&) { return value(0); });
  for (const Point_Result& r : silent_device.results()) EXPECT_EQ(r.verdict, Verdict::Device_Silent) << r.key;
  // This has to be checked before the second drive below, which adds its own requests to the same
  // log.
  EXPECT_TRUE(snmp_log.empty()) << "the gateway is not asked for a point whose device is silent";

  Checkout_Run silent_gateway(plan, {});
  // Object type 5 is BACnet's Binary Value, whose present value is an enumerated one; other
  // objects get a Real. Both must be usable, so that the gateway's silence is what decides the
  // verdict.
  drive(silent_gateway, [&](const Device_Request& d) { return ack(d.read.object.type == 5 ? Value::of_enumerated(1) : Value::of_real(1)); },
        [](const Snmp_Request&) { return Snmp_Answer{}; });
  ASSERT_EQ(silent_gateway.results().size(), 2u);
  for (const Point_Result& r : silent_gateway.results()) EXPECT_EQ(r.verdict, Verdict::Gateway_Silent) << r.key;
}

// A gateway and a device as the write test meets them: the gateway passes each SET on to
// priority 8 after a while (`delay` reads of the slot), and starts with `object` set.
struct Passing_Gateway {
  std::int32_t object = 0;
  // Priority 8 of the device's set point; empty while nobody commands it.
  std::optional<Value> slot8;
  // The last SET not yet passed on to the device, in the gateway's unit of tenths.
  std::optional<std::int32_t> pending;
  int delay = 2;
  // Counts slot reads only while a SET is pending, and starts again at 0 once that value has
  // reached the slot.
  int reads = 0;
  std::vector<std::int32_t> sets;
  // Tells a slot that was released from one that was merely empty all along.
  bool relinquished = false;

  Device_Answer device(const Device_Request& d) {
    // A write to the device is expected for one purpose only, a Null at priority 8, which empties
    // the slot.
    if (d.write) {
      EXPECT_EQ(d.write->priority, 8);
      EXPECT_EQ(d.write->values.at(0).tag, bacnet::App_Tag::Null) << "the slot is relinquished";
      slot8.reset();
      relinquished = true;
      return {bacnet::Outcome::Ack, {}, ""};
    }
    if (d.read.property == bacnet::property::kPriorityArray) {
      EXPECT_EQ(d.read.index, 8u);
      // With a delay of 2, the first slot read after a SET of 123 still shows the old content and
      // the second shows 12.3. A run that looked only once would miss the value.
      if (pending && ++reads >= delay) {
        slot8 = Value::of_real(static_cast<float>(*pending) / 10);
        pending.reset();
        reads = 0;
      }
      return {bacnet::Outcome::Ack, {slot8.value_or(Value{})}, ""};
    }
    // Any property but the priority array reads 20.0, whatever the slot holds, so the test value
    // can be seen in the slot alone.
    return {bacnet::Outcome::Ack, {Value::of_real(20.0f)}, ""};
  }
  Snmp_Answer snmp(const Snmp_Request& s) {
    // A SET changes the object at once, but the device only later through `pending`. A plain read
    // answers with the object as it stands. std::get throws if the SET carries another type than a
    // 32-bit integer.
    if (s.set) {
      object = std::get<std::int32_t>(*s.set);
      sets.push_back(object);
      pending = object;
    }
    return {Snmp_Answer::Kind::Value, object, ""};
  }
};

TEST_F(CheckoutRun, AWriteTestSetsAValueSeesItAtTheRowsPriorityAndPutsBothSidesBack) {
  Checkout_Run run(plan, {.only = {"SNMP Write 1"}, .write_rows = {1}});
  Passing_Gateway g;
  // A value other than 0, so that setting back the old value can't be confused with clearing the
  // object.
  g.object = 55;
  drive(run, [&](const Device_Request& d) { return g.device(d); }, [&](const Snmp_Request& s) { return g.snmp(s); });
  ASSERT_EQ(run.results().size(), 1u);
  const Point_Result& r = run.results()[0];
  EXPECT_EQ(r.verdict, Verdict::Pass) << r.note;
  // The order matters: 123 reaches the device as 12.3, the expected text below, and 55 must be the
  // last SET so that the object ends as it began.
  EXPECT_EQ(g.sets, (std::vector<std::int32_t>{123, 55})) << "the test value, then the object's value before";
  EXPECT_EQ(r.expected, "12.3");
  EXPECT_TRUE(contains(r.note, "55 set back")) << r.note;
  EXPECT_TRUE(contains(r.note, "set point: priority 8 relinquished")) << r.note;
  EXPECT_FALSE(contains(r.note, "but")) << r.note;
  EXPECT_TRUE(g.relinquished);
  // Had the relinquish come first, the pending 55 would have filled the slot again with 5.5 at a
  // later read and left the device commanded.
  EXPECT_FALSE(g.slot8) << "the gateway's write of the old value came before the relinquish";
}

TEST_F(CheckoutRun, ASlotTheGatewaysOwnRowHoldsIsTestedAndLeftToTheGateway) {
  Checkout_Run run(plan, {.only = {"SNMP Write 1"}, .write_rows = {1}});
  Passing_Gateway g;
  g.object = 55;
  // 55 scaled by 10 is 5.5, so slot and object agree, which marks the slot as filled by the
  // gateway's own row.
  g.slot8 = Value::of_real(5.5f);  // what the row sent for 55
  drive(run, [&](const Device_Request& d) { return g.device(d); }, [&](const Snmp_Request& s) { return g.snmp(s); });
  const Point_Result& r = run.results()[0];
  EXPECT_EQ(r.verdict, Verdict::Pass) << r.note;
  EXPECT_FALSE(g.relinquished);
  ASSERT_TRUE(g.slot8);
  // Setting 55 back makes the gateway write 5.5 again. That number is exact in a float, so plain
  // equality holds.
  EXPECT_EQ(g.slot8->real, 5.5f);
  EXPECT_TRUE(contains(r.note, "priority 8 back to the gateway's 5.5")) << r.note;
}

TEST_F(CheckoutRun, AWriteTestLeavesASlotOfAnotherWriterAlone) {
  Checkout_Run run(plan, {.only = {"SNMP Write 1"}, .write_rows = {1}});
  drive(run,
        [&](const Device_Request& d) {
          // EXPECT rather than ASSERT, since a fatal assertion can't be used in a lambda that
          // returns a value.
          EXPECT_FALSE(d.write);
          return ack(Value::of_real(19.0f));
        },
        [&](const Snmp_Request& s) {
          EXPECT_FALSE(s.set);
          // An object of 0 would put 0 in the slot, not the 19 found there, so the slot's value
          // can't be the gateway's.
          return value(0);
        });
  EXPECT_EQ(run.results()[0].verdict, Verdict::Skipped);
  EXPECT_TRUE(contains(run.results()[0].note, "priority 8 is held by another writer (19)")) << run.results()[0].note;
  EXPECT_EQ(snmp_log.size(), 1u) << "the object's value only, no SET";
}

TEST_F(CheckoutRun, CancelEndsEveryPointNotDecided) {
  // A window of 1 allows one point in flight, so the cancel meets both a point already asked for
  // and points not yet started.
  Checkout_Run run(plan, {.window = 1});
  Work w = run.next(now);
  ASSERT_EQ(w.device.size(), 1u) << "one point at a time";
  run.cancel();
  EXPECT_TRUE(run.done());
  for (const Point_Result& r : run.results()) EXPECT_EQ(r.verdict, Verdict::Cancelled) << r.key;
  // A cancelled run hands out no more work, even though its first request was never answered.
  EXPECT_TRUE(run.next(now).empty());
}

}  // namespace
}  // namespace mosaicor::checkout
