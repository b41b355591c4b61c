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

  // BACnet read rows due for a ReadProperty; they count as asked until answered or failed.
  // At most `limit` of them: the rest stay due.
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

  Twin_Banks banks_;
  Shared_Array array_;
  std::vector<Read_State> reads_;
  std::vector<Write_State> writes_;
  std::vector<Trap_State> traps_;
  std::vector<Snmp_Value> last_read_served_, last_write_served_;
  std::vector<Row_Status> read_status_, write_status_, snmp_read_status_, snmp_write_status_;
};

}  // namespace mosaicor::twin
