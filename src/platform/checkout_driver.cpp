/*
 * Moves requests and answers between a checkout run and the two clients until the run says it is
 * done. Each round takes the work that is due, puts the device requests to the BACnet client, then
 * the SNMP requests to the manager, and hands each answer back under its request's id. It all
 * happens on the calling thread, so a slow round delays the next one.
 */
#include "platform/checkout_driver.h"

#include <thread>

namespace mosaicor::platform {
namespace {

using checkout::Device_Answer;
using checkout::Device_Request;
using Clock = std::chrono::steady_clock;

Device_Answer answer_of(bacnet::Outcome outcome, std::vector<bacnet::Value> values, const bacnet::Error_Info& error,
                        std::uint8_t reason, const std::string& message) {
  Device_Answer a{outcome, std::move(values), ""};
  if (outcome != bacnet::Outcome::Ack) a.problem = bacnet::outcome_text(outcome, error, reason, message);
  return a;
}

// The devices' side of one round: the reads pipelined, the writes (of write tests) in turn.
void ask_devices(bacnet::Client& client, checkout::Checkout_Run& run, const std::vector<Device_Request>& requests) {
  std::vector<std::pair<bacnet::Device_Address, bacnet::Property_Ref>> reads;
  std::vector<std::size_t> read_ids;
  for (const Device_Request& d : requests) {
    if (d.write) {
      const bacnet::Confirmed_Result r = client.write_property(d.to, *d.write);
      run.answer(d.id, answer_of(r.outcome, {}, r.error, r.reason, r.message), Clock::now());
      continue;
    }
    reads.emplace_back(d.to, d.read);
    // Kept in step with reads, because answers are matched by position: for write 7, read 8 and
    // read 9 this holds {8, 9}, so answers[1] goes to id 9.
    read_ids.push_back(d.id);
  }
  if (reads.empty()) return;
  const std::vector<bacnet::Property_Read> answers = client.read_properties(reads);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const bacnet::Property_Read& r = answers[i];
    run.answer(read_ids[i], answer_of(r.outcome, r.values, r.error, r.reason, r.message), Clock::now());
  }
}

}  // namespace

void drive_checkout(checkout::Checkout_Run& run, bacnet::Client& client, Snmp_Manager& snmp,
                    const std::atomic<bool>& cancel, const std::function<void()>& round) {
  client.set_cancel_flag(&cancel);
  bool cancelled = false;
  while (!run.done()) {
    // Done once only; the loop then goes on until the run is done, so that writes can be put back.
    if (cancel && !cancelled) {
      cancelled = true;
      run.cancel();
      // The write tests under way still put back what they took: their requests wait again.
      client.set_cancel_flag(nullptr);
    }
    const checkout::Work work = run.next(Clock::now());
    if (work.empty()) {
      const auto now = Clock::now();
      // With no wake time the sleep is 20 ms; a wake time 5 s away is cut to 100 ms, so that
      // cancel is looked at again soon.
      std::this_thread::sleep_until(std::min(run.wake().value_or(now + std::chrono::milliseconds(20)),
                                             now + std::chrono::milliseconds(100)));
      continue;
    }
    ask_devices(client, run, work.device);
    if (!work.snmp.empty())
      for (const auto& [id, answer] : snmp.run(work.snmp, cancelled ? nullptr : &cancel)) run.answer(id, answer, Clock::now());
    if (round) round();
  }
  // The client may outlive the caller's flag, so it must not keep the pointer.
  client.set_cancel_flag(nullptr);
}

}  // namespace mosaicor::platform
