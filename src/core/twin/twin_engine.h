#pragma once
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/twin/shared_array.h"
#include "core/twin/twin_banks.h"
#include "core/twin/value_rules.h"

namespace mosaicor::twin {

using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;
using Millis = std::chrono::milliseconds;

// A write that failed is tried again after this time (On Change rows have no period).
inline constexpr Millis kWriteRetry{1000};
// BACnet answer time-out when the settings block's polling time-out is 0.
inline constexpr Millis kDefaultAnswerTimeout{3000};
// BACnet requests waiting for their answers at once: in all (invoke ids are one byte), and to
// one device, a quarter of them, so that a slow device cannot hold every slot.
inline constexpr std::size_t kMaxRequestsInFlight = 200;
inline constexpr std::size_t kMaxRequestsPerDevice = 50;
// A read row due this long and not yet asked is overdue in the status, with the reason.
inline constexpr Millis kOverdueAfter{1000};

// The answer time-out of the settings: the polling time-out, or the default when it is 0.
Millis answer_timeout(const Twin_Settings& settings);

// The four tables as the status names them.
enum class Twin_Table : std::uint8_t { Read, Write, SnmpRead, SnmpWrite };
const char* twin_table_name(Twin_Table t);  // "Read", "Write", "SNMP Read", "SNMP Write"

// One row as the status view shows it.
struct Row_Status {
  Twin_Table table = Twin_Table::Read;
  int number = 0;        // in its table, from 1
  std::string name;      // BACnet: object and device; SNMP: the description
  std::string value;     // last value, empty before the first
  std::string error;     // last problem, empty when the last attempt went well
  bool failing = false;  // BACnet read: more failures in a row than MaxError allows
  std::string overdue;   // BACnet read: due for longer than kOverdueAfter and not asked, and why
  std::uint64_t count = 0;   // polls, writes, gets or sets
  std::uint64_t traps = 0;   // SNMP read rows: traps sent
};

// Runs a configuration's rules with no network: when each BACnet row is due, what reaches
// the shared array and what leaves it, when a trap is due. The simulator feeds it the
// answers of the network and does what it asks; every call comes from one thread.
class Twin_Engine {
 public:
  Twin_Engine(Twin_Banks banks, Time start);

  const Twin_Banks& banks() const { return banks_; }
  const Shared_Array& array() const { return array_; }

  // What the BACnet side sends now into `free_slots` free request slots: the write rows due
  // first (due_writes), then the read rows due (due_reads) in the slots left.
  struct Write_Job;
  struct Due_Requests {
    std::vector<Write_Job> writes;
    std::vector<int> reads;
  };
  Due_Requests due_requests(Time now, std::size_t free_slots);

  // BACnet read rows due for a ReadProperty (each due again Poll Time after it was asked);
  // they count as asked until answered or failed. The longest waiting go first (rows asked
  // at once take turns from the row after the last one asked), at most `limit` of them and
  // at most kMaxRequestsPerDevice in flight to one device; the rest stay due.
  std::vector<int> due_reads(Time now, std::size_t limit = SIZE_MAX);
  void read_answered(int row, const Field_Value& value, Time now);
  void read_failed(int row, const std::string& why, Time now);
  // Every read row that can run has had an attempt; every read row's last attempt succeeded
  // (a row that cannot run never succeeds).
  bool every_read_tried() const;
  bool every_read_answered() const;

  // BACnet write rows due for a WriteProperty, with the value to write.
  struct Write_Job {
    int row = 0;
    Field_Value value;
  };
  // Bounded by `limit` alone: a write is never held back behind a device's reads.
  std::vector<Write_Job> due_writes(Time now, std::size_t limit = SIZE_MAX);
  void write_done(int row, Time now);
  void write_failed(int row, const std::string& why, Time now);

  // SNMP: the value of a read row (and of its trap object), of a write row. Bytes that hold
  // no number serve the row's last good value, and a row that cannot run serves 0 (an empty
  // string); the status says why. A manager's GET or walk never meets an error.
  Snmp_Value snmp_get(int read_row);
  Snmp_Value snmp_get_write_row(int write_row);
  // A SET of a write row in two steps (check, then store).
  Status snmp_check_set(int write_row, const Snmp_Value& value) const;
  Status snmp_set(int write_row, const Snmp_Value& value);
  // Every accepted SET request is a command for the read rows that trap On Command.
  void snmp_command();

  // Traps due now: On Change when the row's value differs from the last one seen, On Timer
  // every Time ms, On Command after a command.
  struct Trap_Job {
    int row = 0;
    Snmp_Value value;
    const char* reason = "";  // "change", "timer", "command"
  };
  std::vector<Trap_Job> due_traps(Time now);
  void trap_sent(int row, const std::string& error);

  std::vector<Row_Status> status() const;

 private:
  struct Read_State {
    Time next_poll;
    bool asked = false;
    bool tried = false;
    bool last_ok = false;
    int failures_in_a_row = 0;
    std::string overdue;  // why it waits, once overdue
  };
  struct Write_State {
    std::string last_written;  // the row's bytes at the last write (at start: as the array began)
    std::optional<Time> next_timer;
    std::optional<Time> retry_at;
    bool in_flight = false;
    std::string sending;  // bytes of the write in flight
  };
  struct Trap_State {
    std::optional<Snmp_Value> last_seen;
    std::optional<Time> next_timer;
    bool command = false;
  };
  std::string bacnet_bytes(const BACnet_Record& rec) const;
  Snmp_Value served(const TSNMP_Rec& rec, Snmp_Value& last_good, Row_Status& status) const;
  void note_failure(int row, const std::string& why);
  void read_ended(int row);
  static void wait_overdue(Read_State& r, Time now, const std::string& why);

  Twin_Banks banks_;
  Shared_Array array_;
  std::vector<Read_State> reads_;
  std::vector<Write_State> writes_;
  // The device of each read and write row (an index into in_flight_), and the requests
  // waiting for an answer from each device.
  std::vector<std::size_t> read_device_, write_device_;
  std::vector<std::size_t> in_flight_;
  std::size_t next_turn_ = 0;  // the read row after the last one asked
  std::vector<Trap_State> traps_;
  std::vector<Snmp_Value> last_read_served_, last_write_served_;
  std::vector<Row_Status> read_status_, write_status_, snmp_read_status_, snmp_write_status_;
};

}  // namespace mosaicor::twin
