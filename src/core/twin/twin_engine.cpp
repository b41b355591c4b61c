/*
 * Decides when each row of a configuration is polled, written or trapped, and keeps the shared
 * byte array and the status those rows report. The engine sends nothing itself: the caller passes
 * in the time, carries out the jobs returned by the due functions and reports each outcome back. A
 * BACnet row handed out stays in flight, and counted against its device, until that report
 * arrives. Read answers and SNMP sets change the array; due writes, SNMP gets and traps take their
 * values from it. State lists run parallel to the bank tables, so one row index serves them all.
 */
#include "core/twin/twin_engine.h"

#include <algorithm>
#include <map>

#include "core/common/ip_endpoint.h"
#include "core/compiler/bacnet_records.h"
#include "core/compiler/snmp_records.h"
#include "core/mapping/map_rows.h"
#include "core/project/bacnet_vocabulary.h"

namespace mosaicor::twin {
namespace {

std::string dotted(const std::array<std::uint8_t, 8>& a) {
  // The record keeps the 32-bit address little-endian: byte 3 is the first number.
  return ipv4_text({a[3], a[2], a[1], a[0]});
}

// The property is named only when it is not 85, and an object type without a known name is shown
// by its number. The IP flag is tested before the MS/TP one, so a record with both shows its IP
// address.
std::string bacnet_name(const BACnet_Record& rec) {
  std::string type = Get_ObjType_EDE(rec.Object_Type);
  if (type.empty()) type = "object type " + std::to_string(rec.Object_Type);
  std::string name = type + " " + std::to_string(rec.Instance);
  if (rec.Property != 85) name += " property " + std::to_string(rec.Property);
  if (rec.Flags & kFlagBACnetIP) name += " at " + dotted(rec.Device_Address);
  else if (rec.Flags & kFlagMSTP) name += " at MAC " + std::to_string(rec.Device_Address[0]);
  return name;
}

// Numbers shown to the user start at 1, while the engine's row indexes start at 0.
Row_Status row_status(Twin_Table table, std::size_t index, std::string name, const std::optional<std::string>& problem) {
  Row_Status s;
  s.table = table;
  s.number = static_cast<int>(index) + 1;
  s.name = std::move(name);
  if (problem) s.error = "not run: " + *problem;
  return s;
}

// What an SNMP row serves before it has a good value of its own.
Snmp_Value fixed_value(const TSNMP_Rec& rec) {
  return (rec.Flags & kSnmpTypeInt) ? Snmp_Value{std::int32_t{0}} : Snmp_Value{std::string()};
}

// Also the mark by which served() recognises its own message and clears it later, so both uses
// must keep the same text.
constexpr const char* kServingLastGood = "no number in its bytes, serving the last good value: ";

// Which device a row talks to: its address, and the network and MAC behind it when it routes.
std::string device_key(const BACnet_Record& rec) {
  // The address goes in as raw bytes at its full fixed length, so whatever follows cannot be
  // mistaken for part of it. Two devices behind one router get different keys and separate request
  // counts.
  std::string key(rec.Device_Address.begin(), rec.Device_Address.end());
  if (rec.Destination_Flags & kDestinationEnabled) {
    key += std::to_string(rec.Destination_Network) + ":";
    // The length comes from the record, so it is capped at the size of the array it indexes.
    key.append(rec.Destination_Address.begin(),
               rec.Destination_Address.begin() + std::min<std::size_t>(rec.Destination_Length, rec.Destination_Address.size()));
  }
  return key;
}

// Tenths are cut, not rounded: 2350 ms gives "2.3 s".
std::string millis_text(Millis ms) {
  return std::to_string(ms.count() / 1000) + "." + std::to_string(ms.count() % 1000 / 100) + " s";
}

bool has_trap(const TSNMP_Rec& rec) { return rec.Flags & (kSnmpTrapOnChange | kSnmpTrapOnCommand | kSnmpTrapOnTimer); }

}  // namespace

// A polling timeout of 0 in the settings means the default.
Millis answer_timeout(const Twin_Settings& settings) {
  return settings.polling_timeout_ms ? Millis(settings.polling_timeout_ms) : kDefaultAnswerTimeout;
}

const char* twin_table_name(Twin_Table t) {
  switch (t) {
    case Twin_Table::Read: return "Read";
    case Twin_Table::Write: return "Write";
    case Twin_Table::SnmpRead: return "SNMP Read";
    default: return "SNMP Write";
  }
}

// Builds one state and one status entry per row, in table order, including rows that will not run:
// leaving one out would shift the indexes of those after it.
Twin_Engine::Twin_Engine(Twin_Banks banks, Time start) : banks_(std::move(banks)) {
  for (std::size_t i = 0; i < banks_.bacnet_reads.size(); ++i) {
    const BACnet_Record& rec = banks_.bacnet_reads[i];
    // Each read is due at the start time, so the first call to due_requests can ask at once.
    reads_.push_back({start, false, false, false, 0});
    read_status_.push_back(row_status(Twin_Table::Read, i, bacnet_name(rec), bacnet_row_problem(rec)));
  }
  for (std::size_t i = 0; i < banks_.bacnet_writes.size(); ++i) {
    const BACnet_Record& rec = banks_.bacnet_writes[i];
    Write_State w;
    // Taking the starting bytes as already written keeps On Change rows quiet until something
    // alters the array.
    w.last_written = bacnet_bytes(rec);
    // A period of 0 sets no timer; otherwise the first timed write comes one full period after the
    // start.
    if (rec.Period) w.next_timer = start + Millis(rec.Period);
    writes_.push_back(w);
    Row_Status s = row_status(Twin_Table::Write, i, bacnet_name(rec), bacnet_row_problem(rec));
    if (s.error.empty() && !(rec.Flags & kFlagOnChange) && !rec.Period)
      s.error = "never written: neither Change nor Timer with a Poll Time";
    write_status_.push_back(s);
  }
  for (std::size_t i = 0; i < banks_.snmp_reads.size(); ++i) {
    const TSNMP_Rec& rec = banks_.snmp_reads[i];
    Trap_State t;
    if ((rec.Flags & kSnmpTrapOnTimer) && rec.Time) t.next_timer = start + Millis(rec.Time);
    traps_.push_back(t);
    snmp_read_status_.push_back(row_status(Twin_Table::SnmpRead, i, field_text(rec.Description), snmp_row_problem(rec)));
    last_read_served_.push_back(fixed_value(rec));
  }
  for (std::size_t i = 0; i < banks_.snmp_writes.size(); ++i) {
    const TSNMP_Rec& rec = banks_.snmp_writes[i];
    snmp_write_status_.push_back(row_status(Twin_Table::SnmpWrite, i, field_text(rec.Description), snmp_row_problem(rec)));
    last_write_served_.push_back(fixed_value(rec));
  }
  std::map<std::string, std::size_t> devices;
  const auto device_of = [&](const BACnet_Record& rec) {
    // A known key keeps its number and a new one gets the next free number: keys A, B, A give 0,
    // 1, 0. Reads and writes share this numbering, so both count against the same device.
    return devices.emplace(device_key(rec), devices.size()).first->second;
  };
  for (const BACnet_Record& rec : banks_.bacnet_reads) read_device_.push_back(device_of(rec));
  for (const BACnet_Record& rec : banks_.bacnet_writes) write_device_.push_back(device_of(rec));
  // Sized only now, when both tables have been numbered; the device indexes point into this list.
  in_flight_.assign(devices.size(), 0);
  // On Change compares with the value the array starts with: the first reading is no change.
  for (std::size_t i = 0; i < traps_.size(); ++i)
    if (Result<Snmp_Value> v = snmp_read_value(array_, banks_.snmp_reads[i]); v) traps_[i].last_seen = *v;
}

// The raw bytes serve only to detect changes. A row with Byte_Count 0 is a single bit, returned as
// one character of value 0 or 1; a row outside the array gives an empty string.
std::string Twin_Engine::bacnet_bytes(const BACnet_Record& rec) const {
  const RowBits b = bacnet_record_bits(rec);
  if (!inside_array(b.first_bit, b.bit_count)) return {};
  if (rec.Byte_Count == 0) return std::string(1, static_cast<char>(array_.bits(b.first_bit, 1)));
  return array_.bytes(rec.Position, rec.Byte_Count);
}

// Writes go first and reads share the slots left. due_writes returns at most free_slots jobs, so
// the subtraction cannot wrap. The order also means that writes just handed out already count
// against their device when the reads are chosen.
Twin_Engine::Due_Requests Twin_Engine::due_requests(Time now, std::size_t free_slots) {
  Due_Requests due;
  due.writes = due_writes(now, free_slots);
  due.reads = due_reads(now, free_slots - due.writes.size());
  return due;
}

// A row late by less than kOverdueAfter has its text cleared, so short waits do not show in the
// status.
void Twin_Engine::wait_overdue(Read_State& r, Time now, const std::string& why) {
  const auto late = std::chrono::duration_cast<Millis>(now - r.next_poll);
  r.overdue = late >= kOverdueAfter ? "overdue by " + millis_text(late) + ": " + why : "";
}

std::vector<int> Twin_Engine::due_reads(Time now, std::size_t limit) {
  std::vector<std::size_t> waiting;
  for (std::size_t i = 0; i < reads_.size(); ++i)
    if (!reads_[i].asked && now >= reads_[i].next_poll && !bacnet_row_problem(banks_.bacnet_reads[i]))
      waiting.push_back(i);
  // The longest waiting first; rows due at the same moment (Poll Time 0 rows asked together)
  // take turns, from the row after the last one asked.
  const std::size_t n = reads_.size();
  // Distance of a row from the one whose turn is next. With 4 rows and next_turn_ 2, rows 2, 3, 0,
  // 1 get 0, 1, 2, 3. After the last row next_turn_ equals n, and the remainder takes it back to
  // row 0.
  const auto turn = [&](std::size_t i) { return (i + n - next_turn_ % std::max<std::size_t>(n, 1)) % n; };
  std::sort(waiting.begin(), waiting.end(), [&](std::size_t a, std::size_t b) {
    if (reads_[a].next_poll != reads_[b].next_poll) return reads_[a].next_poll < reads_[b].next_poll;
    return turn(a) < turn(b);
  });
  std::vector<int> due;
  std::size_t in_flight = 0;
  for (std::size_t c : in_flight_) in_flight += c;
  for (std::size_t i : waiting) {
    Read_State& r = reads_[i];
    std::size_t& device = in_flight_[read_device_[i]];
    // The loop goes on after the limit is reached, so that each row still waiting gets its overdue
    // text.
    if (due.size() >= limit) {
      wait_overdue(r, now, "no free request slot (" + std::to_string(in_flight) + " waiting for answers)");
      continue;
    }
    // Only this device's rows are passed over; rows of other devices further on can still take the
    // free slots.
    if (device >= kMaxRequestsPerDevice) {
      wait_overdue(r, now, "its device is slow: " + std::to_string(device) + " requests wait for its answers");
      continue;
    }
    r.asked = true;
    r.overdue.clear();
    ++device;
    ++in_flight;
    // The period runs from the request, so a slow answer does not stretch it.
    r.next_poll = now + Millis(banks_.bacnet_reads[i].Period);
    next_turn_ = i + 1;
    due.push_back(static_cast<int>(i));
  }
  return due;
}

// Releases the row and its place in the device's count. The asked flag makes a second call
// harmless: without the test the unsigned count would be lowered twice for one request.
void Twin_Engine::read_ended(int row) {
  Read_State& r = reads_[row];
  if (!r.asked) return;
  r.asked = false;
  --in_flight_[read_device_[row]];
}

// The request is released before the value is stored, so a value the row refuses still frees its
// slot and lets the next poll go out. A refused value is then handled like a failed read; a
// clipped one counts as good and leaves a remark in the error text.
void Twin_Engine::read_answered(int row, const Field_Value& value, Time) {
  Read_State& r = reads_[row];
  Row_Status& s = read_status_[row];
  read_ended(row);
  ++s.count;
  Result<Stored> stored = store_bacnet_read(array_, banks_.bacnet_reads[row], value);
  // A value the row cannot take leaves the last good one, in the bytes and in the status.
  if (!stored) return note_failure(row, stored.error());
  s.value = value_text(value);
  r.tried = true;
  r.last_ok = true;
  r.failures_in_a_row = 0;
  s.failing = false;
  s.error = stored->clipped ? "clipped to the row's size" : "";
}

// The count goes up only if a request was out, tested before read_ended clears the flag.
void Twin_Engine::read_failed(int row, const std::string& why, Time) {
  if (reads_[row].asked) ++read_status_[row].count;
  read_ended(row);
  note_failure(row, why);
}

// With Max_Errors 2, the first two failures only set the error text and the third marks the row as
// failing. One good answer sets the run back to 0.
void Twin_Engine::note_failure(int row, const std::string& why) {
  Read_State& r = reads_[row];
  Row_Status& s = read_status_[row];
  r.tried = true;
  r.last_ok = false;
  ++r.failures_in_a_row;
  s.error = why;
  // MaxError failures in a row are borne; the next one marks the row as failing. The bytes
  // keep the last good value all the same: readers of the array cannot be told otherwise.
  s.failing = r.failures_in_a_row > banks_.bacnet_reads[row].Max_Errors;
}

// A failure counts as tried, and rows that cannot run are skipped, so unreachable devices do not
// hold this at false once their reads have failed. True when there are no reads.
bool Twin_Engine::every_read_tried() const {
  for (std::size_t i = 0; i < reads_.size(); ++i)
    if (!reads_[i].tried && !bacnet_row_problem(banks_.bacnet_reads[i])) return false;
  return true;
}

// Looks at the latest outcome of each read, so it can turn false again after a failure. Rows that
// cannot run are not skipped here.
bool Twin_Engine::every_read_answered() const {
  for (const Read_State& r : reads_)
    if (!r.last_ok) return false;
  return true;
}

std::vector<Twin_Engine::Write_Job> Twin_Engine::due_writes(Time now, std::size_t limit) {
  std::vector<Write_Job> due;
  // Rows beyond the limit are not examined at all, so their timers, retries and changes stay due
  // for a later call.
  for (std::size_t i = 0; i < writes_.size() && due.size() < limit; ++i) {
    Write_State& w = writes_[i];
    const BACnet_Record& rec = banks_.bacnet_writes[i];
    if (w.in_flight || bacnet_row_problem(rec)) continue;
    const std::string bytes = bacnet_bytes(rec);
    bool due_now = false;
    if (w.retry_at && now >= *w.retry_at) due_now = true;
    if ((rec.Flags & kFlagOnChange) && bytes != w.last_written) due_now = true;
    // The next tick counts from now, so missed ticks are not made up: with a period of 1000 ms, a
    // tick due at 5000 and seen at 5300 puts the next one at 6300.
    if (w.next_timer && now >= *w.next_timer) {
      due_now = true;
      w.next_timer = now + Millis(rec.Period);
    }
    if (!due_now) continue;
    Result<Field_Value> value = bacnet_write_value(array_, rec);
    // Nothing is sent for bytes that give no value. The retry time is cleared as well, since one
    // that has passed would make the row due on every call; a timer still tries again at its next
    // tick.
    if (!value) {
      write_status_[i].error = value.error();
      w.last_written = bytes;  // not again until the bytes change
      w.retry_at.reset();
      continue;
    }
    w.in_flight = true;
    ++in_flight_[write_device_[i]];
    // Remembers what goes out, because the array may change before the answer comes.
    w.sending = bytes;
    w.retry_at.reset();
    write_status_[i].value = value_text(*value);
    due.push_back({static_cast<int>(i), std::move(*value)});
  }
  return due;
}

// Records the bytes that were sent, not those in the array now. If the array changed meanwhile, an
// On Change row sees a difference and is written again.
void Twin_Engine::write_done(int row, Time) {
  Write_State& w = writes_[row];
  if (w.in_flight) --in_flight_[write_device_[row]];
  w.in_flight = false;
  w.last_written = w.sending;
  ++write_status_[row].count;
  write_status_[row].error.clear();
}

// The retry applies to timer rows as well. A change or a tick before kWriteRetry has passed sends
// the row earlier, and due_writes then drops the pending retry.
void Twin_Engine::write_failed(int row, const std::string& why, Time now) {
  Write_State& w = writes_[row];
  if (w.in_flight) --in_flight_[write_device_[row]];
  w.in_flight = false;
  // The retry takes the bytes as they are then; until then these bytes are no change.
  w.last_written = w.sending;
  w.retry_at = now + kWriteRetry;
  ++write_status_[row].count;
  write_status_[row].error = why;
}

// Gives the current value, or the last good one when the bytes hold none, so a get has an answer
// either way. Each good value replaces last_good.
Snmp_Value Twin_Engine::served(const TSNMP_Rec& rec, Snmp_Value& last_good, Row_Status& s) const {
  Result<Snmp_Value> v = snmp_read_value(array_, rec);
  if (!v) {
    if (!snmp_row_problem(rec)) s.error = kServingLastGood + v.error();  // else "not run" stays
    return last_good;
  }
  // Clears only the message set above; an error of another kind, such as a failed trap, stays in
  // the status.
  if (s.error.rfind(kServingLastGood, 0) == 0) s.error.clear();
  last_good = *v;
  s.value = value_text(*v);
  return *v;
}

Snmp_Value Twin_Engine::snmp_get(int read_row) {
  const auto i = static_cast<std::size_t>(read_row);
  ++snmp_read_status_[i].count;
  return served(banks_.snmp_reads[i], last_read_served_[i], snmp_read_status_[i]);
}

// Reading a write row leaves its count alone, because that count stands for sets.
Snmp_Value Twin_Engine::snmp_get_write_row(int write_row) {
  const auto i = static_cast<std::size_t>(write_row);
  return served(banks_.snmp_writes[i], last_write_served_[i], snmp_write_status_[i]);
}

// Tests a value without storing or counting it, so the array and the status stay as they are.
Status Twin_Engine::snmp_check_set(int write_row, const Snmp_Value& value) const {
  return check_snmp_write(banks_.snmp_writes[write_row], value);
}

// Refused sets are counted too, but the status keeps showing the last value accepted.
Status Twin_Engine::snmp_set(int write_row, const Snmp_Value& value) {
  Row_Status& s = snmp_write_status_[write_row];
  ++s.count;
  Status st = store_snmp_write(array_, banks_.snmp_writes[write_row], value);
  if (st) {
    s.value = value_text(value);
    s.error.clear();
  } else {
    s.error = st.error();
  }
  return st;
}

// Only marks the rows; the next due_traps call turns the marks into traps. Several commands before
// that call give one trap per row.
void Twin_Engine::snmp_command() {
  for (std::size_t i = 0; i < traps_.size(); ++i)
    if (banks_.snmp_reads[i].Flags & kSnmpTrapOnCommand) traps_[i].command = true;
}

// Returns at most one trap per row and call, even when several causes meet; the reason is then the
// first of change, timer and command.
std::vector<Twin_Engine::Trap_Job> Twin_Engine::due_traps(Time now) {
  std::vector<Trap_Job> due;
  for (std::size_t i = 0; i < traps_.size(); ++i) {
    const TSNMP_Rec& rec = banks_.snmp_reads[i];
    Trap_State& t = traps_[i];
    if (!has_trap(rec) || snmp_row_problem(rec)) continue;
    Result<Snmp_Value> v = snmp_read_value(array_, rec);
    // Leaves before the timer and the command mark are touched, so both wait until the row has a
    // value.
    if (!v) continue;
    const char* reason = nullptr;
    if ((rec.Flags & kSnmpTrapOnChange) && t.last_seen != *v) reason = "change";
    // The timer moves on even when a change already gave the reason; otherwise the same tick would
    // send a second trap on the next call.
    if (t.next_timer && now >= *t.next_timer) {
      reason = reason ? reason : "timer";
      t.next_timer = now + Millis(rec.Time);
    }
    if (t.command) reason = reason ? reason : "command";
    t.command = false;
    // Updated whether or not a trap goes out, so a change is measured from the previous call.
    t.last_seen = *v;
    if (reason) due.push_back({static_cast<int>(i), std::move(*v), reason});
  }
  return due;
}

// Failed traps are counted as well. An empty error leaves the row's error text as it was.
void Twin_Engine::trap_sent(int row, const std::string& error) {
  Row_Status& s = snmp_read_status_[row];
  ++s.traps;
  if (!error.empty()) s.error = "trap: " + error;
}

// The reads must come first in the joined list: the loop below uses a read's index directly as its
// place in it.
std::vector<Row_Status> Twin_Engine::status() const {
  std::vector<Row_Status> all;
  for (const auto* list : {&read_status_, &write_status_, &snmp_read_status_, &snmp_write_status_})
    all.insert(all.end(), list->begin(), list->end());
  // A row whose request is out is no longer waiting for a slot, so its overdue text is left blank.
  for (std::size_t i = 0; i < reads_.size(); ++i) all[i].overdue = reads_[i].asked ? "" : reads_[i].overdue;
  return all;
}

}  // namespace mosaicor::twin
