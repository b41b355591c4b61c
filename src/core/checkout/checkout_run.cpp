/*
 * Drives checkout points through a step machine without doing any I/O itself. next() returns the
 * requests that may go out, the caller sends them and hands each reply to answer(), and the last
 * reply of a step queues the point in ready_ for the following next(). A read point reads its
 * devices, the gateway, then the devices again, and is judged against both readings. A write test
 * records the old state, sets a test value on the gateway, watches the devices for it and then
 * undoes the change. points_ and results_ run in parallel, and slots_ ties each request id to the
 * answer it fills.
 */
#include "core/checkout/checkout_run.h"

#include <algorithm>

#include "core/bacnet/services.h"
#include "core/compiler/snmp_records.h"
#include "core/texts/own_texts.h"
#include "core/twin/bacnet_values.h"

namespace mosaicor::checkout {
namespace {

// Indexed by the Verdict's number, so the entries must keep the enum's order; verdict_named()
// turns a position back into a Verdict by the same rule.
constexpr const char* kVerdictNames[] = {"pending",        "pass",           "mismatch", "device silent",
                                         "gateway silent", "not comparable", "skipped",  "cancelled"};

// Priorities outside 1 to 16 count as none: such a row is read and put back through the property
// itself.
bool has_priority(const BACnet_Record& rec) { return rec.Priority >= 1 && rec.Priority <= 16; }

// The property that shows what a write row's target holds at the row's priority: its slot of
// the priority array, or the property itself for a row that writes without a priority.
bacnet::Property_Ref held_at_priority(const BACnet_Record& rec) {
  bacnet::Property_Ref ref = twin::row_property(rec);
  if (has_priority(rec)) {
    ref.property = bacnet::property::kPriorityArray;
    // BACnet arrays count from 1, with the size at index 0, so priority 8 is element 8 without any
    // shift.
    ref.index = rec.Priority;
  }
  return ref;
}

// Shows only the first value of a list. A failed answer gives its problem text, which lets notes
// and comparisons use the result without checking the outcome first.
std::string values_text(const Device_Answer& a) {
  if (a.outcome != bacnet::Outcome::Ack) return a.problem;
  if (a.values.empty()) return "(empty list)";
  return twin::value_text(twin::field_value_of(a.values.front()));
}

// A Null in a priority slot means that nobody commands the object at that priority. An answer
// without values is not taken for a Null.
bool is_null(const Device_Answer& a) { return !a.values.empty() && a.values.front().tag == bacnet::App_Tag::Null; }

// The first answer that is no Ack: the verdict and note of a device that did not answer or refused.
std::optional<std::pair<Verdict, std::string>> device_failure(const std::vector<Device_Answer>& answers,
                                                              const std::vector<Bacnet_End>& ends, std::size_t per_end) {
  // Answers lie in groups of per_end for each row. With per_end 2, as after Before, answers 2 and
  // 3 both belong to ends[1].
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Device_Answer& a = answers[i];
    const std::string& name = ends[i / per_end].name;
    if (a.outcome == bacnet::Outcome::No_Answer) return std::pair{Verdict::Device_Silent, name + ": no answer"};
    if (a.outcome != bacnet::Outcome::Ack) return std::pair{Verdict::Not_Comparable, name + ": " + a.problem};
    // An empty list is turned away here because later steps take values.front() of these answers
    // without asking again.
    if (a.values.empty()) return std::pair{Verdict::Not_Comparable, name + ": the device answered an empty list"};
  }
  return std::nullopt;
}

}  // namespace

// Pass gives kCheckoutPass itself and Mismatch the entry after it, so a new verdict needs its text
// at the matching place in the table.
int verdict_text_index(Verdict v) {
  // The entries follow the verdicts' order from Pass on (texts/own_texts.h).
  return v == Verdict::Pending ? -1 : texts::own::kCheckoutPass + static_cast<int>(v) - static_cast<int>(Verdict::Pass);
}

const char* verdict_name(Verdict v) { return kVerdictNames[static_cast<int>(v)]; }

std::optional<Verdict> verdict_named(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kVerdictNames)); ++i)
    if (name == kVerdictNames[i]) return static_cast<Verdict>(i);
  return std::nullopt;
}

std::string point_key(const Read_Chain& c) { return "SNMP Read " + std::to_string(c.snmp.row); }
std::string point_key(const Write_Chain& c) { return "SNMP Write " + std::to_string(c.snmp.row); }

namespace {

Point_Result pending_point(const Checkout_Plan& plan, bool write, std::string key, const Snmp_End& snmp,
                           const std::vector<Bacnet_End>& ends) {
  Point_Result r;
  r.key = std::move(key);
  r.write_test = write;
  r.object = snmp.name;
  r.oid = snmp.oid;
  r.bacnet = bacnet_rows_text(write ? MapTable::Write : MapTable::Read, ends);
  // Takes the first row without a check: a chain must have at least one BACnet row.
  r.device = twin::row_device(ends.front().rec, plan.settings.bacnet_port).text();
  return r;
}

}  // namespace

Point_Result pending_point(const Checkout_Plan& plan, const Read_Chain& c) {
  return pending_point(plan, false, point_key(c), c.snmp, c.sources);
}
Point_Result pending_point(const Checkout_Plan& plan, const Write_Chain& c) {
  return pending_point(plan, true, point_key(c), c.snmp, c.targets);
}

// Keeps a reference to the plan, so the plan must outlive the run and stay unchanged, since points
// hold indexes into its chains. The lambdas read choice_, as the parameter has been moved from by
// then.
Checkout_Run::Checkout_Run(const Checkout_Plan& plan, Run_Choice choice) : plan_(plan), choice_(std::move(choice)) {
  const auto chosen = [&](const std::string& key) {
    return choice_.only.empty() || std::find(choice_.only.begin(), choice_.only.end(), key) != choice_.only.end();
  };
  // Both vectors grow together, which keeps results_[p] the result of points_[p]. Neither grows
  // after the constructor, so references to their elements hold through a step.
  const auto add = [&](bool write, std::size_t chain, Point_Result r) {
    Point p;
    p.write = write;
    p.chain = chain;
    points_.push_back(std::move(p));
    results_.push_back(std::move(r));
  };
  for (std::size_t i = 0; i < plan.reads.size(); ++i)
    if (chosen(point_key(plan.reads[i]))) add(false, i, pending_point(plan, plan.reads[i]));
  for (std::size_t i = 0; i < plan.writes.size(); ++i) {
    const Write_Chain& c = plan.writes[i];
    // A write test must be asked for by row, even when `only` is empty. One listed row is enough
    // to test the whole chain: with targets 4 and 5 and write_rows {4}, row 5 is written to as
    // well.
    const bool asked = std::any_of(c.targets.begin(), c.targets.end(), [&](const Bacnet_End& t) {
      return std::find(choice_.write_rows.begin(), choice_.write_rows.end(), t.row) != choice_.write_rows.end();
    });
    if (asked && chosen(point_key(c))) add(true, i, pending_point(plan, c));
  }
}

// Device and SNMP requests draw ids from one sequence and no id is used twice, so a late answer
// cannot land in another request's slot.
std::size_t Checkout_Run::slot(std::size_t p, std::size_t index) {
  const std::size_t id = next_id_++;
  slots_[id] = {p, index};
  return id;
}

std::size_t Checkout_Run::under_way() const {
  // Paused points count as under way and keep their place in the window, as they still have a test
  // value to watch for or to undo.
  return static_cast<std::size_t>(std::count_if(points_.begin(), points_.end(), [](const Point& p) {
    return p.step != Step::Idle && p.step != Step::Done;
  }));
}

// Counts verdicts, not finished points. A write test has its verdict before its put-back is over,
// so this can reach the full count while done() is still false.
std::size_t Checkout_Run::decided() const {
  return static_cast<std::size_t>(
      std::count_if(results_.begin(), results_.end(), [](const Point_Result& r) { return r.verdict != Verdict::Pending; }));
}

bool Checkout_Run::done() const {
  return std::all_of(points_.begin(), points_.end(), [](const Point& p) { return p.step == Step::Done; });
}

// Gives the earliest pause to end. With nothing returned, the run moves on through answers or
// through points that are ready or not yet started.
std::optional<Checkout_Run::Clock::time_point> Checkout_Run::wake() const {
  std::optional<Clock::time_point> at;
  for (const Point& p : points_)
    if ((p.step == Step::Pause || p.step == Step::Settle_Pause) && (!at || p.not_before < *at)) at = p.not_before;
  return at;
}

void Checkout_Run::ask_devices(std::size_t p, Step step, Work& work) {
  Point& point = points_[p];
  point.step = step;
  // The previous step's answers are lost here, so a step that needs them later must copy them to
  // `first` beforehand.
  point.answers.clear();
  const std::size_t asked_before = work.device.size();
  const std::uint16_t port = plan_.settings.bacnet_port;
  const auto read = [&](const BACnet_Record& rec, const bacnet::Property_Ref& ref) {
    // The slot index is the answer's place before it is appended, which keeps request and answer
    // paired in the order asked.
    work.device.push_back({slot(p, point.answers.size()), twin::row_device(rec, port), ref, std::nullopt});
    point.answers.emplace_back();
  };
  if (!point.write) {
    for (const Bacnet_End& s : plan_.reads[point.chain].sources) read(s.rec, twin::row_property(s.rec));
  } else {
    const auto& targets = plan_.writes[point.chain].targets;
    for (std::size_t t = 0; t < targets.size(); ++t) {
      const BACnet_Record& rec = targets[t].rec;
      // Two answers for each target: 2t is the property's value and 2t + 1 what is held at the
      // row's priority. Every use of `first` in a write test counts on this layout.
      if (step == Step::Before) {
        read(rec, twin::row_property(rec));
        read(rec, held_at_priority(rec));
      } else if (step == Step::Restore) {
        // Relinquish the slot the test took, or write back the value the property had; a
        // slot the gateway's own row held is the gateway's again already.
        if (point.holders[t] == Holder::Gateway) continue;
        bacnet::Write_Property w;
        w.ref = twin::row_property(rec);
        if (point.holders[t] == Holder::Free) {
          w.values = {bacnet::Value{}};
          // The priority has to go with the value: a Null at another priority would leave the
          // test's own slot in force.
          w.priority = rec.Priority;
        } else {
          // Without a priority there is no slot to give up, so the value read in Before is written
          // over the test value.
          w.values = {point.first[2 * t].values.front()};
        }
        work.device.push_back({slot(p, t), twin::row_device(rec, port), w.ref, w});
      } else {
        read(rec, held_at_priority(rec));
      }
    }
  }
  // Targets skipped above get no answer, so all start as Ack and real answers overwrite theirs.
  // With three targets and the second held by the gateway, slots 0 and 2 are asked and answers[1]
  // stays Ack.
  if (step == Step::Restore) point.answers.assign(plan_.writes[point.chain].targets.size(), Device_Answer{bacnet::Outcome::Ack, {}, ""});
  point.outstanding = work.device.size() - asked_before;
  // No answer will come to move this point on, so it queues itself; the loop in next() picks it up
  // in the same call.
  if (point.outstanding == 0) ready_.push_back(p);
}

void Checkout_Run::ask_gateway(std::size_t p, Step step, std::optional<twin::Snmp_Value> set, Work& work) {
  Point& point = points_[p];
  const Snmp_End& snmp = point.write ? plan_.writes[point.chain].snmp : plan_.reads[point.chain].snmp;
  point.step = step;
  // Clears the former reply, so that the next step cannot read an old one as its own.
  point.gateway.reset();
  point.outstanding = 1;
  work.snmp.push_back({slot(p, 0), snmp.oid, snmp.community, std::move(set)});
}

void Checkout_Run::start(std::size_t p, Clock::time_point now, Work& work) {
  points_[p].started = now;
  ask_devices(p, points_[p].write ? Step::Before : Step::First_Read, work);
}

Work Checkout_Run::next(Clock::time_point now) {
  Work work;
  // A step that needs no answer (nothing to put back) ends at once and may start the next.
  while (!ready_.empty()) {
    // Takes the list away before walking it, because step_done() can append to ready_ through
    // ask_devices().
    std::vector<std::size_t> ready;
    ready.swap(ready_);
    for (std::size_t p : ready) step_done(p, now, work);
  }
  for (std::size_t p = 0; p < points_.size(); ++p) {
    Point& point = points_[p];
    // A cancelled run does not wait out the pause: the test value is still set, so the put-back
    // starts at once. A Settle_Pause does run its time, as it is part of the put-back.
    if (point.step == Step::Pause && (cancelled_ || now >= point.not_before)) {
      if (cancelled_) ask_gateway(p, Step::Set_Back, point.old_value, work);
      else ask_devices(p, Step::Verify, work);
    } else if (point.step == Step::Settle_Pause && now >= point.not_before) {
      ask_devices(p, Step::Settle, work);
    }
  }
  // A window of 0 counts as 1, or no point would start. Starting a point takes it out of Idle,
  // which is what makes under_way() grow and ends the loop.
  while (!cancelled_ && next_point_ < points_.size() && under_way() < std::max<std::size_t>(choice_.window, 1))
    start(next_point_++, now, work);
  return work;
}

// The slot goes away with its first answer, so a second answer to the same id is ignored and
// cannot count `outstanding` below zero.
std::optional<Checkout_Run::Slot> Checkout_Run::take_slot(std::size_t id) {
  const auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  const Slot s = it->second;
  slots_.erase(it);
  if (points_[s.point].step == Step::Done) return std::nullopt;
  return s;
}

void Checkout_Run::answered(std::size_t p) {
  if (--points_[p].outstanding == 0) ready_.push_back(p);
}

void Checkout_Run::answer(std::size_t id, const Device_Answer& a, Clock::time_point) {
  const std::optional<Slot> s = take_slot(id);
  if (!s) return;
  points_[s->point].answers[s->index] = a;
  answered(s->point);
}

void Checkout_Run::answer(std::size_t id, const Snmp_Answer& a, Clock::time_point) {
  const std::optional<Slot> s = take_slot(id);
  if (!s) return;
  points_[s->point].gateway = a;
  answered(s->point);
}

void Checkout_Run::cancel() {
  cancelled_ = true;
  for (std::size_t p = 0; p < points_.size(); ++p) {
    Point& point = points_[p];
    // A write test that may have reached the device still puts back what was there.
    const bool restores = point.write && point.step >= Step::Set && point.step < Step::Done;
    if (restores) {
      // Only the verdict changes, even if a Pass was already there. The step stays, so the caller
      // must go on with next() and answer() until done() for the old values to return.
      results_[p].verdict = Verdict::Cancelled;
      continue;
    }
    if (point.step != Step::Done) finish(p, Verdict::Cancelled, "", Clock::now());
  }
}

void Checkout_Run::finish(std::size_t p, Verdict v, std::string note, Clock::time_point now) {
  Point& point = points_[p];
  point.step = Step::Done;
  Point_Result& r = results_[p];
  r.verdict = v;
  // Appends to the note, so what a write test has already recorded is kept.
  if (!note.empty()) r.note = r.note.empty() ? note : r.note + "; " + note;
  // A point cancelled before it started has no start time and reports 0 seconds.
  r.seconds = point.started == Clock::time_point{} ? 0 : std::chrono::duration<double>(now - point.started).count();
}

void Checkout_Run::decide_read(std::size_t p, Clock::time_point now) {
  Point& point = points_[p];
  Point_Result& r = results_[p];
  const Read_Chain& chain = plan_.reads[point.chain];
  const auto values = [](const std::vector<Device_Answer>& answers) {
    std::vector<twin::Field_Value> v;
    // front() relies on device_failure() having turned away empty lists in both readings.
    for (const Device_Answer& a : answers) v.push_back(twin::field_value_of(a.values.front()));
    return v;
  };
  const Result<twin::Snmp_Value> e1 = expected_snmp_value(chain, values(point.first));
  const Result<twin::Snmp_Value> e2 = expected_snmp_value(chain, values(point.answers));
  const twin::Snmp_Value& got = point.gateway->value;
  r.got = twin::value_text(got);
  if (!e1 || !e2) {
    finish(p, Verdict::Not_Comparable, (!e1 ? e1 : e2).error(), now);
    return;
  }
  // Shows one value when both readings agree, else the two joined by "to", in the order read.
  r.expected = twin::value_text(*e1) + (*e1 == *e2 ? "" : " to " + twin::value_text(*e2));
  bool pass = got == *e1 || got == *e2;
  // A value that moved between the readings may show anything between them.
  if (!pass && std::holds_alternative<std::int32_t>(got) && std::holds_alternative<std::int32_t>(*e1) &&
      std::holds_alternative<std::int32_t>(*e2)) {
    // If the readings give 20 and then 23, a gateway value of 22 passes and 24 does not. The order
    // is free, as the value may have fallen. Values that are not integers must equal one of the
    // two.
    const auto [low, high] = std::minmax(std::get<std::int32_t>(*e1), std::get<std::int32_t>(*e2));
    pass = std::get<std::int32_t>(got) >= low && std::get<std::int32_t>(got) <= high;
  }
  finish(p, pass ? Verdict::Pass : Verdict::Mismatch, "", now);
}

// Picks the first candidate that every target can carry and that changes every target; test_value
// stays empty if there is none. Needs `first` and old_sent filled for all targets.
void Checkout_Run::choose_test_value(std::size_t p) {
  Point& point = points_[p];
  const Write_Chain& chain = plan_.writes[point.chain];
  const bool is_int = (chain.snmp.rec.Flags & kSnmpTypeInt) != 0;
  std::vector<twin::Snmp_Value> candidates;
  if (is_int) for (std::int32_t v : {123, 1, 0, 2, 5, 42, 7}) candidates.emplace_back(v);
  else for (const char* v : {"CHK1", "CHK2"}) candidates.emplace_back(std::string(v));
  for (const twin::Snmp_Value& v : candidates) {
    std::vector<twin::Field_Value> sent;
    bool fits = true;
    for (std::size_t t = 0; t < chain.targets.size() && fits; ++t) {
      Result<twin::Field_Value> e = expected_bacnet_value(chain, t, v);
      // The value sent must differ from the property's present value and from what the gateway
      // sends now, or a reading could not tell the set's arrival from the old state. If a target
      // already shows what 123 would send, 1 is tried next.
      fits = e && *e != twin::field_value_of(point.first[2 * t].values.front()) && *e != point.old_sent[t];
      if (fits) sent.push_back(*e);
    }
    if (fits) {
      point.test_value = v;
      point.sent = std::move(sent);
      return;
    }
  }
}

void Checkout_Run::step_done(std::size_t p, Clock::time_point now, Work& work) {
  Point& point = points_[p];
  // cancel() can finish a point that is already waiting in ready_.
  if (point.step == Step::Done) return;
  if (!point.write) {
    const auto& sources = plan_.reads[point.chain].sources;
    switch (point.step) {
      case Step::First_Read:
        if (auto f = device_failure(point.answers, sources, 1)) return finish(p, f->first, f->second, now);
        // Kept for decide_read(), since the second reading clears `answers`.
        point.first = point.answers;
        return ask_gateway(p, Step::Gateway, std::nullopt, work);
      case Step::Gateway:
        if (point.gateway->kind == Snmp_Answer::Kind::Silent) return finish(p, Verdict::Gateway_Silent, "no answer", now);
        if (point.gateway->kind == Snmp_Answer::Kind::Refused)
          return finish(p, Verdict::Not_Comparable, "the gateway answered " + point.gateway->problem, now);
        return ask_devices(p, Step::Second_Read, work);
      case Step::Second_Read:
        if (auto f = device_failure(point.answers, sources, 1)) return finish(p, f->first, f->second + " (second reading)", now);
        return decide_read(p, now);
      default: return;
    }
  }
  step_done_write(p, now, work);
}

void Checkout_Run::step_done_write(std::size_t p, Clock::time_point now, Work& work) {
  Point& point = points_[p];
  Point_Result& r = results_[p];
  const Write_Chain& chain = plan_.writes[point.chain];
  const auto& targets = chain.targets;
  // Every target shows `values` at the row's priority (or in its property).
  const auto shows = [&](const std::vector<twin::Field_Value>& values) {
    for (std::size_t t = 0; t < targets.size(); ++t) {
      // Expects one answer for each target, as Verify and Settle ask. A failed read counts as not
      // shown, so polling goes on instead of ending the test.
      const Device_Answer& a = point.answers[t];
      if (a.outcome != bacnet::Outcome::Ack || a.values.empty() || twin::field_value_of(a.values.front()) != values[t]) return false;
    }
    return true;
  };
  switch (point.step) {
    case Step::Before:
      if (auto f = device_failure(point.answers, targets, 2)) return finish(p, f->first, f->second, now);
      // The later put-back and the comparison in After both work from this copy.
      point.first = point.answers;
      // The object's value now, to put back on the gateway's side afterwards.
      return ask_gateway(p, Step::Gateway_Before, std::nullopt, work);
    case Step::Gateway_Before: {
      if (point.gateway->kind == Snmp_Answer::Kind::Silent) return finish(p, Verdict::Gateway_Silent, "no answer", now);
      if (point.gateway->kind == Snmp_Answer::Kind::Refused)
        return finish(p, Verdict::Not_Comparable,
                      "the gateway does not show the object's value (" + point.gateway->problem + "): it could not be put back",
                      now);
      // Until this value is known nothing is set, because there would be nothing to set back.
      point.old_value = point.gateway->value;
      point.old_sent.clear();
      point.holders.clear();
      for (std::size_t t = 0; t < targets.size(); ++t) {
        Result<twin::Field_Value> old = expected_bacnet_value(chain, t, *point.old_value);
        if (!old) return finish(p, Verdict::Not_Comparable, targets[t].name + ": " + old.error(), now);
        point.old_sent.push_back(*old);
        const BACnet_Record& rec = targets[t].rec;
        const Device_Answer& slot_before = point.first[2 * t + 1];
        // Decides who holds the slot before anything is written. If the object's value makes the
        // row send 20, a slot with 20 counts as the gateway's, a Null as free, and 55 as another
        // writer's, which skips the whole point so that the value is not overwritten.
        if (!has_priority(rec)) point.holders.push_back(Holder::No_Priority);
        else if (is_null(slot_before)) point.holders.push_back(Holder::Free);
        else if (twin::field_value_of(slot_before.values.front()) == *old) point.holders.push_back(Holder::Gateway);
        else
          return finish(p, Verdict::Skipped,
                        targets[t].name + ": priority " + std::to_string(rec.Priority) + " is held by another writer (" +
                            values_text(slot_before) + ")",
                        now);
      }
      choose_test_value(p);
      if (!point.test_value) return finish(p, Verdict::Not_Comparable, "no test value that the rows carry", now);
      r.expected.clear();
      for (std::size_t t = 0; t < point.sent.size(); ++t) r.expected += (t ? ", " : "") + twin::value_text(point.sent[t]);
      // Starts the note afresh; the put-back steps add to it, so it ends as a record of the test
      // in order.
      r.note = "set " + twin::value_text(*point.test_value);
      return ask_gateway(p, Step::Set, point.test_value, work);
    }
    case Step::Set:
      if (point.gateway->kind == Snmp_Answer::Kind::Refused)
        return finish(p, Verdict::Not_Comparable, "the gateway refused the set: " + point.gateway->problem, now);
      // Silence does not prove that the set was lost, so the old value is set back all the same. A
      // refusal ends the point without a put-back.
      if (point.gateway->kind == Snmp_Answer::Kind::Silent || cancelled_) {
        if (!cancelled_) r.verdict = Verdict::Gateway_Silent;
        return ask_gateway(p, Step::Set_Back, point.old_value, work);
      }
      // The wait counts from the gateway's answer, not from when the set was sent.
      point.verify_until = now + choice_.write_wait;
      return ask_devices(p, Step::Verify, work);
    case Step::Verify: {
      const bool reached = shows(point.sent);
      r.got.clear();
      for (std::size_t t = 0; t < targets.size(); ++t) r.got += (t ? ", " : "") + values_text(point.answers[t]);
      // The deadline is looked at only after a reading, so the devices are read at least once.
      // With the default 5000 ms wait and 200 ms poll, reads repeat until the value shows or a
      // reading ends past the 5 seconds.
      if (reached || cancelled_ || now >= point.verify_until) {
        if (!cancelled_) r.verdict = reached ? Verdict::Pass : Verdict::Mismatch;
        return ask_gateway(p, Step::Set_Back, point.old_value, work);
      }
      // Nothing is outstanding during a pause; next() resumes the point by its not_before time.
      point.step = Step::Pause;
      point.not_before = now + choice_.write_poll;
      return;
    }
    case Step::Set_Back:
      // A set-back that fails goes into the note and leaves the verdict alone. The devices are
      // still restored afterwards.
      if (point.gateway->kind != Snmp_Answer::Kind::Value)
        r.note += "; the gateway did not take " + twin::value_text(*point.old_value) + " back (" +
                  (point.gateway->problem.empty() ? "no answer" : point.gateway->problem) + ")";
      else r.note += "; " + twin::value_text(*point.old_value) + " set back";
      // The same deadline field now limits the wait for the old value to reach the devices.
      point.verify_until = now + choice_.write_wait;
      return ask_devices(p, Step::Settle, work);
    case Step::Settle:
      // The gateway passes the old value on before the slot is given back, so that its own
      // write cannot land after the relinquish.
      if (shows(point.old_sent) || now >= point.verify_until) return ask_devices(p, Step::Restore, work);
      point.step = Step::Settle_Pause;
      point.not_before = now + choice_.write_poll;
      return;
    case Step::Restore:
      // Slots the gateway held were preset to Ack, so only writes that were really sent can be
      // reported here.
      for (std::size_t t = 0; t < targets.size(); ++t)
        if (point.answers[t].outcome != bacnet::Outcome::Ack)
          r.note += "; " + targets[t].name + ": could not be put back: " + point.answers[t].problem;
      return ask_devices(p, Step::After, work);
    case Step::After: {
      for (std::size_t t = 0; t < targets.size(); ++t) {
        const BACnet_Record& rec = targets[t].rec;
        const Device_Answer& a = point.answers[t];
        // Picks the reading that matches what After asked: the priority slot at 2t + 1 for a row
        // with a priority, else the property at 2t.
        const std::string before = values_text(point.first[2 * t + (has_priority(rec) ? 1 : 0)]);
        const bool as_before = a.outcome == bacnet::Outcome::Ack && values_text(a) == before;
        std::string what;
        switch (point.holders[t]) {
          case Holder::Free: what = "priority " + std::to_string(rec.Priority) + " relinquished"; break;
          case Holder::Gateway: what = "priority " + std::to_string(rec.Priority) + " back to the gateway's " + before; break;
          case Holder::No_Priority: what = "old value " + before + " written back"; break;
        }
        // The reading is added only when it differs from before, so the note tells a put-back that
        // was asked for from one that took effect. The verdict does not change.
        r.note += "; " + targets[t].name + ": " + what + (as_before ? "" : ", but it reads " + values_text(a));
      }
      const Verdict v = r.verdict == Verdict::Pending ? Verdict::Mismatch : r.verdict;
      return finish(p, v, "", now);
    }
    default: return;
  }
}

}  // namespace mosaicor::checkout
