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

struct CheckoutRun : ::testing::Test {
  void SetUp() override {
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
    ASSERT_TRUE(run.done());
  }
  Snmp_Answer value(std::int32_t v) { return {Snmp_Answer::Kind::Value, v, ""}; }

  test::TempDir project;
  Checkout_Plan plan;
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
  for (const Case& c : cases) {
    Checkout_Run run(plan, {.only = {"SNMP Read 1"}});
    int reads = 0;
    drive(run, [&](const Device_Request&) { return ack(Value::of_real(reads++ == 0 ? c.first : c.second)); },
          [&](const Snmp_Request&) { return value(c.got); });
    ASSERT_EQ(run.results().size(), 1u);
    const Point_Result& r = run.results()[0];
    EXPECT_EQ(r.verdict, c.verdict) << c.what << ": " << r.note;
    EXPECT_EQ(r.expected, c.expected) << c.what;
    EXPECT_EQ(r.got, std::to_string(c.got)) << c.what;
    EXPECT_EQ(reads, 2) << c.what << ": the device before and after the gateway";
  }
}

TEST_F(CheckoutRun, SilenceOnEitherSideIsNamed) {
  Checkout_Run silent_device(plan, {});
  drive(silent_device, [](const Device_Request&) { return Device_Answer{}; },
        [&](const Snmp_Request&) { return value(0); });
  for (const Point_Result& r : silent_device.results()) EXPECT_EQ(r.verdict, Verdict::Device_Silent) << r.key;
  EXPECT_TRUE(snmp_log.empty()) << "the gateway is not asked for a point whose device is silent";

  Checkout_Run silent_gateway(plan, {});
  drive(silent_gateway, [&](const Device_Request& d) { return ack(d.read.object.type == 5 ? Value::of_enumerated(1) : Value::of_real(1)); },
        [](const Snmp_Request&) { return Snmp_Answer{}; });
  ASSERT_EQ(silent_gateway.results().size(), 2u);
  for (const Point_Result& r : silent_gateway.results()) EXPECT_EQ(r.verdict, Verdict::Gateway_Silent) << r.key;
}

TEST_F(CheckoutRun, AWriteTestSetsAValueSeesItAtTheRowsPriorityAndRelinquishesIt) {
  Checkout_Run run(plan, {.only = {"SNMP Write 1"}, .write_rows = {1}});
  std::optional<Value> slot8;  // the device's priority 8
  std::optional<twin::Snmp_Value> set;
  int verify_reads = 0;
  drive(run,
        [&](const Device_Request& d) {
          if (d.write) {
            EXPECT_EQ(d.write->priority, 8);
            EXPECT_EQ(d.write->values.at(0).tag, bacnet::App_Tag::Null) << "the slot is relinquished";
            slot8.reset();
            return Device_Answer{bacnet::Outcome::Ack, {}, ""};
          }
          if (d.read.property == bacnet::property::kPriorityArray) {
            EXPECT_EQ(d.read.index, 8u);
            // The gateway passes the set on after a while.
            if (set && ++verify_reads == 3) slot8 = Value::of_real(12.3f);
            return ack(slot8.value_or(Value{}));
          }
          return ack(Value::of_real(20.0f));
        },
        [&](const Snmp_Request& s) {
          set = s.set;
          return s.set ? Snmp_Answer{Snmp_Answer::Kind::Value, *s.set, ""} : value(0);
        });
  ASSERT_EQ(run.results().size(), 1u);
  const Point_Result& r = run.results()[0];
  EXPECT_EQ(r.verdict, Verdict::Pass) << r.note;
  ASSERT_TRUE(set);
  EXPECT_EQ(*set, twin::Snmp_Value{std::int32_t{123}});
  EXPECT_EQ(r.expected, "12.3");
  EXPECT_TRUE(contains(r.note, "set point: priority 8 relinquished")) << r.note;
  EXPECT_FALSE(contains(r.note, "but")) << r.note;
  EXPECT_FALSE(slot8);
}

TEST_F(CheckoutRun, AWriteTestLeavesASlotOfAnotherWriterAlone) {
  Checkout_Run run(plan, {.only = {"SNMP Write 1"}, .write_rows = {1}});
  drive(run,
        [&](const Device_Request& d) {
          EXPECT_FALSE(d.write);
          return ack(d.read.property == bacnet::property::kPriorityArray ? Value::of_real(19.0f) : Value::of_real(19.0f));
        },
        [&](const Snmp_Request&) { return value(0); });
  EXPECT_EQ(run.results()[0].verdict, Verdict::Skipped);
  EXPECT_TRUE(contains(run.results()[0].note, "priority 8 is held by another writer (19)")) << run.results()[0].note;
  EXPECT_TRUE(snmp_log.empty());
}

TEST_F(CheckoutRun, CancelEndsEveryPointNotDecided) {
  Checkout_Run run(plan, {.window = 1});
  Work w = run.next(now);
  ASSERT_EQ(w.device.size(), 1u) << "one point at a time";
  run.cancel();
  EXPECT_TRUE(run.done());
  for (const Point_Result& r : run.results()) EXPECT_EQ(r.verdict, Verdict::Cancelled) << r.key;
  EXPECT_TRUE(run.next(now).empty());
}

}  // namespace
}  // namespace mosaicor::checkout
