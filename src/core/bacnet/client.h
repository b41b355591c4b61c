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

// The room in brief: `core/bacnet/` (namespace `mosaicor::bacnet`) speaks BACnet/IP without
// sockets; every decoder takes bytes from the network, reads inside them (`Byte_Reader`) and bounds
// every length and list (fuzz target `fuzz/bacnet_datagram.cpp`). Both directions of each service
// are there, so a device (answering Who-Is and ReadProperty) uses the same code as the client.
//
// - Frames: `encode_message(apdu, destination, broadcast)` makes a whole datagram (BVLC, NPDU with
//   an optional routed destination `Network_Address{network, mac}`, APDU);
//   `decode_message(datagram, sender)` gives a `Message` (sender as `Device_Address` with the
//   routed source, broadcast flag, `Apdu` header and service data) or nothing for link results,
//   router traffic and malformed bytes. A decoded `Apdu` / `Message` keeps views of the datagram:
//   keep the bytes alive while using it (decoding a temporary does not compile). Layers alone:
//   `bvlc.h`, `npdu.h`, `apdu.h` (headers `confirmed_request`, `unconfirmed_request`, `simple_ack`,
//   `complex_ack`, `error_pdu`, `reject_pdu`, `abort_pdu`).
// - Values: `Value` (application tags Null to Object Identifier; Character Strings as UTF-8, read
//   also from ISO 8859-1 and UCS-2), `put_value` / `read_value`; `value_text(value,
//   object_type_text)`, `error_text` (`value_text.h`). The codec includes only `bacnet/` and
//   `common/`: the tables' vocabulary lives above it, in `editors/bacnet_table_names.h`
//   (`value_text(value)` with the tables' object type names, `data_type_name` (the tables' Data
//   Type names), `object_type_text`, `object_type_named`, `property_named`, and a structured
//   value's items as text or JSON: `element_text`, `element_json`). A structured value (context
//   tags, constructed parts) comes as `Element` items beside the application values
//   (`Value_List::items`, `Read_Property_Ack::items`, `Property_Read::items`).
// - Services (`services.h`), `encode_*` / `decode_*` each: `Who_Is`, `I_Am`, `Property_Ref`
//   (ReadProperty request), `Read_Property_Ack`, `Write_Property`, `Read_Access`
//   (ReadPropertyMultiple request), `Property_Result` list (ReadPropertyMultiple ack, per-property
//   errors), `Error_Info`.
// - `Client` (`client.h`) over a `Datagram_Port` (`send(bytes, to)`, `receive(timeout)`; the
//   platform's is `platform::Bacnet_Udp_Port::open(address, port)`, port 0 lets the system choose,
//   broadcasts allowed): `transact(requests)` sends confirmed requests with invoke ids, a timeout
//   and retries each, at most `max_in_flight` waiting (`kDefaultInFlight`, at most `kMaxInFlight`:
//   `--in-flight`), answers matched by sender, invoke id and
//   service; `read_property`, `read_properties` (pipelined), `read_property_multiple`,
//   `write_property`; `send_who_is` + `collect_i_ams`. Results say `Outcome` Ack / Error (class,
//   code) / Reject / Abort (reason) / No_Answer / Cancelled / Send_Failed / Bad_Answer (the device
//   answered with nothing usable; `message` says what). `set_cancel_flag` ends any wait within 100
//   ms; `set_deadline` ends every wait at a time (the unfinished requests come out No_Answer, "time
//   limit reached"); a `Client::Stop` handed to `transact` and the reads ends a transaction early
//   (`Silent_Run_Stop`: after a run of unanswered requests).
// - `answer_mismatch`, `read_answer`, `read_property_result` (`answer_check.h`): which datagram
//   answers a waiting request (device, network source, service, the property asked) and what it
//   says (segments stopped with an Abort, answers above the announced size refused, value count).
//   The client and the twin's BACnet side both take answers through them.
// - `untrusted_sender(message, rule)` (`sender_rule.h`): whose datagrams are believed, asked
//   before `answer_mismatch` and of every I-Am. `Message::link_from` is who sent the datagram,
//   `forwarded` marks a Forwarded-NPDU; a `Sender_Rule` holds the BBMD registered with (the only
//   host whose Forwarded-NPDUs count, and only for unconfirmed requests), the port's own endpoint
//   and the broadcast addresses known; `never_a_device` refuses 0.0.0.0, port 0, the broadcast
//   addresses and the own endpoint. `Datagram_Port::sender_rule()` says what a port knows
//   (`Foreign_Device_Port` adds its BBMD and `self`); the client adds the broadcast addresses its
//   Who-Is went to; the twin's side builds its own (no BBMD, its bound endpoint). `asker_of`:
//   where a device answers a request (the sender, or a forwarded Who-Is's asker), for the twin.
// - `read_object_list` (`object_list.h`): the whole object list, or after an Abort, Error or
//   silence element 0 and then the elements, in ReadPropertyMultiple batches when the device takes
//   them, else (refused or unanswered) one by one; the elements stop at the first hopeless answer
//   or after `kSilentRunLimit` unanswered, within `objects_time_bound`. The element requests go
//   out in windows of about 2,000 elements, so memory follows what the device answered, not the
//   count it claims; `transact`'s progress counts only requests that ended by their own answer or
//   time-out. `read_object_details`: name, description, units, priority array present
//   (commandable).
// - `network_route.h`: devices behind routers: `kGlobalNetwork` / `global_broadcast()` (the
//   destination every router passes on), `parse_mac` (a MAC as `Device_Address::mac_text` writes
//   it, or one decimal byte), `who_is_range` (both instance limits or neither, from the command
//   line's numbers or the window's fields). `send_who_is` takes the destination network.
//   `decode_router_rejection` / `router_rejection_text`: a router's Reject-Message-To-Network
//   (looked for in what `decode_message` does not take), which ends the client's and the twin's
//   requests to that network (`rejection_ends`) at once (No_Answer with the reason by name).
//   A BBMD's Distribute-Broadcast-To-Network NAK ends `collect_i_ams`
//   (`Client::who_is_refusal`; `discover_devices` fails with `Error_Kind::Refused`).
// - `Foreign_Device_Port` (`foreign_device.h`): a `Datagram_Port` over the real one, registered
//   with a BBMD as a foreign device (`register_device`: Register-Foreign-Device and its Result,
//   bounded like a request; `unregister`: Delete-Foreign-Device-Table-Entry of the port's own
//   entry, which `Bacnet_Udp_Port::seen_from(bbmd)` gives). Broadcasts sent through it go to the
//   BBMD as Distribute-Broadcast-To-Network, and every send and receive renews the registration at
//   half its time to live, taking the BBMD's Results itself; forwarded I-Ams give their original
//   sender (`decode_message`), believed as `sender_rule.h` says. Both front ends talk through one
//   `platform::Bacnet_Session` (`platform/bacnet_session.h`: the port, the registration, its
//   removal at the end, a refused renewal kept), with the client of `client_options_for` their
//   wait: `mosaicor-cli`'s `Network_Port` (`cli/bacnet_network.h`, `--bbmd`/`--ttl` of discover,
//   objects and read), the Discover window and the live read (`gui/bacnet/network_job.h`).
// - `discovery.h`, what both front ends do: `discover_devices` (Who-Is to each target, to the
//   global network and for the target's instance range, the I-Ams, the names read in parallel
//   within `name_phase_bound`), `read_device_objects` (list then details within
//   `objects_time_bound`), `segmentation_text`, `discovery_options`.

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

// The front ends' client for a wait they are given (--timeout, the windows' 3 s): the wait
// covers one attempt and two retries.
inline Client_Options client_options_for(std::chrono::milliseconds wait, int in_flight = kDefaultInFlight) {
  Client_Options c;
  c.timeout = wait / 3;
  c.retries = 2;
  c.max_in_flight = in_flight;
  return c;
}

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
  // request order. `progress` is told of every request that ended by its own answer, time-out
  // or failed send (not of those cancelled, stopped or cut by the deadline).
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
  // Why the last collect_i_ams ended early: the BBMD registered with refused to distribute the
  // Who-Is (a Distribute-Broadcast-To-Network NAK). Empty when it did not.
  const std::string& who_is_refusal() const { return who_is_refusal_; }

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
  class Transaction;  // one transact: the requests' slots, sending, matching answers, retries
  std::uint8_t next_invoke_id(const std::vector<bool>& in_use);
  Sender_Rule sender_rule() const;
  static std::string distribution_refusal(const Datagram& d, const Sender_Rule& rule);

  Datagram_Port& port_;
  Client_Options options_;
  const std::atomic<bool>* cancel_ = nullptr;
  std::optional<Clock::time_point> deadline_;
  std::uint8_t invoke_counter_ = 0;
  std::vector<std::uint32_t> broadcasts_;  // where Who-Is went as a broadcast: never a device
  std::string who_is_refusal_;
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
