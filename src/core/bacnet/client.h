#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/datagram_port.h"
#include "core/bacnet/message.h"
#include "core/bacnet/services.h"

namespace mosaicor::bacnet {

// Requests a client keeps waiting for answers at once: by default, and at most (a device on
// the same network gains nothing beyond; a small one refuses more).
inline constexpr int kDefaultInFlight = 5;
inline constexpr int kMaxInFlight = 32;

struct Client_Options {
  std::chrono::milliseconds timeout{1000};  // per attempt
  int retries = 2;                          // attempts after the first
  int max_in_flight = kDefaultInFlight;     // requests waiting for an answer at once
  std::uint8_t max_apdu_code = 5;           // 1476 bytes, the BACnet/IP maximum
};

// How a confirmed request ended.
// Bad_Answer: the device answered, but with nothing usable (`message` says what was wrong).
enum class Outcome : std::uint8_t { Ack, Error, Reject, Abort, No_Answer, Cancelled, Send_Failed, Bad_Answer };

struct Confirmed_Request {
  Device_Address to;
  std::uint8_t service = 0;
  std::string data;  // service data
};

struct Confirmed_Result {
  Outcome outcome = Outcome::No_Answer;
  std::string data;        // Ack: the Complex Ack's service data (empty for a Simple Ack)
  Error_Info error;        // Error
  std::uint8_t reason = 0; // Reject, Abort
  std::string message;     // Send_Failed, Bad_Answer, a deadline: why
};

// A property read: its values, or why there are none.
struct Property_Read {
  Outcome outcome = Outcome::No_Answer;
  std::vector<Value> values;  // the application values at the top of the property value
  std::vector<Element> items; // a structured value: every item in order (empty otherwise)
  Error_Info error;
  std::uint8_t reason = 0;
  std::string message;
  bool ok() const { return outcome == Outcome::Ack; }
};

struct Multiple_Read {
  Outcome outcome = Outcome::No_Answer;
  std::vector<Property_Result> results;
  Error_Info error;
  std::uint8_t reason = 0;
  std::string message;
};

struct Found_Device {
  Device_Address address;
  I_Am i_am;
};

// The client side of BACnet/IP over one datagram port: confirmed requests with invoke ids,
// a timeout and retries each, and at most max_in_flight of them waiting at once. Works on
// the calling thread; everything it waits for is bounded by the timeouts, and a cancel
// flag set from another thread ends a call within kCancelStep.
class Client {
 public:
  static constexpr std::chrono::milliseconds kCancelStep{100};
  using Clock = std::chrono::steady_clock;
  using Progress = std::function<void(std::size_t done, std::size_t total)>;
  // Asked of every finished request (in the order they finish): true ends the whole
  // transaction, the requests not yet finished come out Cancelled.
  using Stop = std::function<bool(const Confirmed_Result&)>;

  explicit Client(Datagram_Port& port, Client_Options options = {});
  void set_cancel_flag(const std::atomic<bool>* flag) { cancel_ = flag; }
  bool cancelled() const { return cancel_ && cancel_->load(); }
  // A time after which no request waits any longer: those not finished come out No_Answer
  // with kDeadlineMessage, and collect_i_ams stops. nullopt: none.
  static constexpr const char* kDeadlineMessage = "time limit reached";
  void set_deadline(std::optional<Clock::time_point> deadline) { deadline_ = deadline; }
  std::optional<Clock::time_point> deadline() const { return deadline_; }
  bool past_deadline() const { return deadline_ && Clock::now() >= *deadline_; }
  const Client_Options& options() const { return options_; }

  // Sends every request (at most max_in_flight waiting at once) and returns the results in
  // request order. `progress` is told of every finished request.
  std::vector<Confirmed_Result> transact(const std::vector<Confirmed_Request>& requests,
                                         const Progress& progress = {}, const Stop& stop = {});
  Confirmed_Result transact(const Confirmed_Request& request);

  // Who-Is to one device or to a broadcast address (through routers with a `network`
  // destination: kGlobalNetwork for every network); then the I-Ams that arrive within
  // `wait` (one entry per device and address), or until `enough` says so of a new one.
  Status send_who_is(const Ip_Endpoint& to, bool broadcast, const Who_Is& range = {},
                     const std::optional<Network_Address>& network = std::nullopt);
  std::vector<Found_Device> collect_i_ams(std::chrono::milliseconds wait,
                                          const std::function<bool(const Found_Device&)>& enough = {});

  Property_Read read_property(const Device_Address& to, const Property_Ref& ref);
  // Several reads of one device, pipelined.
  std::vector<Property_Read> read_properties(const Device_Address& to,
                                             const std::vector<Property_Ref>& refs,
                                             const Progress& progress = {}, const Stop& stop = {});
  // One ReadProperty per device (the devices may differ), pipelined.
  std::vector<Property_Read> read_properties(const std::vector<std::pair<Device_Address, Property_Ref>>& reads,
                                             const Progress& progress = {}, const Stop& stop = {});
  std::vector<Multiple_Read> read_property_multiple(const Device_Address& to,
                                                    const std::vector<std::vector<Read_Access>>& requests,
                                                    const Progress& progress = {}, const Stop& stop = {});
  Confirmed_Result write_property(const Device_Address& to, const Write_Property& write);

 private:
  std::uint8_t next_invoke_id(const std::vector<bool>& in_use);

  Datagram_Port& port_;
  Client_Options options_;
  const std::atomic<bool>* cancel_ = nullptr;
  std::optional<Clock::time_point> deadline_;
  std::uint8_t invoke_counter_ = 0;
};

// A read's result as a one-line text for messages ("no answer", "Abort (segmentation not
// supported)", "Error: object / unknown-object (1/31)"). A Bad_Answer's message says more.
std::string outcome_text(Outcome outcome, const Error_Info& error, std::uint8_t reason);
// The same with the result's message where it has one: "no answer (time limit reached)",
// "unusable answer (an object count of 100001, ...)".
std::string outcome_text(Outcome outcome, const Error_Info& error, std::uint8_t reason, const std::string& message);

// Ends a transaction after `limit` consecutive requests went unanswered: the device (or the
// way to it) is gone, and every further request would wait its whole time out as well.
class Silent_Run_Stop {
 public:
  explicit Silent_Run_Stop(int limit) : limit_(limit) {}
  bool operator()(const Confirmed_Result& r) {
    run_ = r.outcome == Outcome::No_Answer ? run_ + 1 : 0;
    return run_ >= limit_;
  }

 private:
  int limit_;
  int run_ = 0;
};

}  // namespace mosaicor::bacnet
