#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/bacnet/client.h"
#include "core/checkout/checkout_plan.h"

// The checkout's run without any I/O: the requests each point needs next and the verdict
// from the answers. The command line and the window feed it from their own clients.
namespace mosaicor::checkout {

enum class Verdict : std::uint8_t { Pending, Pass, Mismatch, Device_Silent, Gateway_Silent, Not_Comparable, Skipped, Cancelled };
// "pass", "mismatch", "device silent", "gateway silent", "not comparable", "skipped", "cancelled".
const char* verdict_name(Verdict v);
std::optional<Verdict> verdict_named(std::string_view name);
// The text-table entry that names a verdict in the language loaded (the window, the report);
// -1 for a point still pending.
int verdict_text_index(Verdict v);

// One point of the sheet: a read chain, or the write test of a write chain.
struct Point_Result {
  std::string key;     // "SNMP Read 3" / "SNMP Write 1": what a re-check picks by
  bool write_test = false;
  std::string object;  // the SNMP object's name
  std::string oid;
  std::string bacnet;  // "Read 1, 2" / "Write 4"
  std::string device;  // the first BACnet row's device
  Verdict verdict = Verdict::Pending;
  std::string expected, got;
  std::string note;    // why it is not a pass; what the write test put back
  double seconds = 0;
};

// What a device is asked: a ReadProperty, or a WriteProperty when `write` is set.
struct Device_Request {
  std::size_t id = 0;
  bacnet::Device_Address to;
  bacnet::Property_Ref read;
  std::optional<bacnet::Write_Property> write;
};
struct Device_Answer {
  bacnet::Outcome outcome = bacnet::Outcome::No_Answer;
  std::vector<bacnet::Value> values;
  std::string problem;  // not Ack: what the device said (outcome_text)
};

// What the gateway is asked: a GET of the object, or a SET when `set` holds a value.
struct Snmp_Request {
  std::size_t id = 0;
  std::string oid;
  std::string community;
  std::optional<twin::Snmp_Value> set;
};
struct Snmp_Answer {
  enum class Kind : std::uint8_t { Value, Silent, Refused } kind = Kind::Silent;
  twin::Snmp_Value value;
  std::string problem;  // Refused: the agent's error or exception ("noSuchObject")
};

// What a build without an SNMP manager (net-snmp) says.
inline constexpr const char* kNoSnmpManager =
    "the checkout needs the SNMP manager of the Linux build (net-snmp); this build has none";

struct Work {
  std::vector<Device_Request> device;
  std::vector<Snmp_Request> snmp;
  bool empty() const { return device.empty() && snmp.empty(); }
};

struct Run_Choice {
  std::vector<std::string> only;     // keys of the points to run; empty: every read chain
  std::vector<int> write_rows;       // BACnet write rows whose chains get the write test
  std::size_t window = 32;           // points under way at once
  std::chrono::milliseconds write_wait{5000};   // for the gateway to pass a set on to the device
  std::chrono::milliseconds write_poll{200};    // between reads of the device while waiting
};

class Checkout_Run {
 public:
  using Clock = std::chrono::steady_clock;
  Checkout_Run(const Checkout_Plan& plan, Run_Choice choice);

  // Every request that may go out now (the points waiting for answers ask nothing).
  Work next(Clock::time_point now);
  void answer(std::size_t id, const Device_Answer& a, Clock::time_point now);
  void answer(std::size_t id, const Snmp_Answer& a, Clock::time_point now);
  // Every point not yet decided becomes Cancelled; later answers are dropped.
  void cancel();
  bool done() const;
  // When a point that waits for the device next wants to read it (nothing: none waits).
  std::optional<Clock::time_point> wake() const;
  // Decided results, in plan order; results() has every point, Pending until decided.
  const std::vector<Point_Result>& results() const { return results_; }
  // How many are decided.
  std::size_t decided() const;

 private:
  enum class Step : std::uint8_t {
    Idle, First_Read, Gateway, Second_Read,                                                // a read point
    Before, Gateway_Before, Set, Verify, Pause, Set_Back, Settle, Settle_Pause, Restore, After,  // a write test
    Done
  };
  // What a write test found at a target's priority before it began.
  enum class Holder : std::uint8_t { Free, Gateway, No_Priority };
  struct Point {
    bool write = false;
    std::size_t chain = 0;
    Step step = Step::Idle;
    std::size_t outstanding = 0;
    Clock::time_point started, not_before, verify_until;
    std::vector<Device_Answer> answers;  // of the step under way, by slot
    std::vector<Device_Answer> first;    // reads: the first readings; writes: the values before
    std::optional<Snmp_Answer> gateway;
    std::optional<twin::Snmp_Value> test_value, old_value;  // writes: the SET, and the object's value before
    std::vector<twin::Field_Value> sent, old_sent;  // writes: what each target must get for them
    std::vector<Holder> holders;
  };
  struct Slot {
    std::size_t point = 0, index = 0;
  };

  void start(std::size_t p, Clock::time_point now, Work& work);
  void ask_devices(std::size_t p, Step step, Work& work);
  void step_done(std::size_t p, Clock::time_point now, Work& work);
  void decide_read(std::size_t p, Clock::time_point now);
  void choose_test_value(std::size_t p);
  void step_done_write(std::size_t p, Clock::time_point now, Work& work);
  void ask_gateway(std::size_t p, Step step, std::optional<twin::Snmp_Value> set, Work& work);
  void finish(std::size_t p, Verdict v, std::string note, Clock::time_point now);
  std::size_t slot(std::size_t p, std::size_t index);
  // The slot an answer fills, taken off; nothing for an unknown id or a point already decided.
  std::optional<Slot> take_slot(std::size_t id);
  // One answer of point `p` is in: the last one lets it go on at the next call.
  void answered(std::size_t p);
  std::size_t under_way() const;

  const Checkout_Plan& plan_;
  Run_Choice choice_;
  std::vector<Point> points_;
  std::vector<Point_Result> results_;
  std::unordered_map<std::size_t, Slot> slots_;
  std::size_t next_id_ = 1;
  std::size_t next_point_ = 0;
  std::vector<std::size_t> ready_;  // points whose step ended, to go on at the next call
  bool cancelled_ = false;
};

// The key of a chain's point: "SNMP Read 3", "SNMP Write 1".
std::string point_key(const Read_Chain& c);
std::string point_key(const Write_Chain& c);
// A chain's point before it runs (Pending): its key, object, OID, BACnet rows and device, as
// the run and the window's list show it.
Point_Result pending_point(const Checkout_Plan& plan, const Read_Chain& c);
Point_Result pending_point(const Checkout_Plan& plan, const Write_Chain& c);

}  // namespace mosaicor::checkout
