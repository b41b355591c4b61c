// The gateway twin on any rows a bank can hold: BACnet and SNMP records of any content put
// into a bank pair that passes the gateway's checks, then every row run with values of any
// kind (BACnet answers, SNMP sets). Nothing may fail, read or write outside the shared array,
// and the status stays well-formed JSON. Input: three counts (BACnet records, SNMP read
// records, SNMP write records, each up to 8), the 48-byte records, then the values.
#include <algorithm>
#include <bit>
#include <memory>

#include "core/compiler/compile_state.h"
#include "core/common/little_endian.h"
#include "core/compiler/settings_block.h"
#include "tests/core/compiler/json_check.h"
#include "fuzz/fuzz_support.h"
#include "core/twin/status_text.h"
#include "core/twin/twin_banks.h"
#include "core/twin/twin_engine.h"
#include "fuzz/update_ops.h"

using namespace mosaicor;
using namespace mosaicor::twin;

namespace {

// Cuts the fuzz input into values from front to back. Each read shortens in_, so the order of the
// calls decides what an input byte means; adding or moving a read changes what every saved input
// does.
class Input {
 public:
  explicit Input(std::string_view in) : in_(in) {}
  // Returns exactly n bytes, whatever is left: with 3 bytes in the input, take(8) gives those 3
  // and five zeros. Callers index and copy the full length without checking it.
  std::string take(std::size_t n) {
    std::string out(in_.substr(0, std::min(n, in_.size())));
    in_.remove_prefix(out.size());
    out.resize(n, '\0');
    return out;
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(take(1)[0]); }
  std::uint64_t u64() { return le(take(8)); }
  bool empty() const { return in_.empty(); }

  // The first byte picks the kind. Floating-point values are made from raw bits, so NaN and
  // infinities occur too; the float case uses up eight bytes and keeps the low 32 bits.
  Field_Value field_value() {
    switch (byte() % 7) {
      case 0: return Null_Value{};
      case 1: return std::bit_cast<float>(static_cast<std::uint32_t>(u64()));
      case 2: return std::bit_cast<double>(u64());
      case 3: return static_cast<std::int64_t>(u64());
      case 4: return u64();
      case 5: return take(byte() % 40);
      default: {
        Bit_List bits(byte() % 70);
        // The pattern follows from the index and the length, so a list costs no input beyond its
        // two bytes. A length of 4 gives 0, 0, 1, 0.
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (i * 7 + bits.size()) % 3 == 0;
        return bits;
      }
    }
  }
  Snmp_Value snmp_value() {
    if (byte() & 1) return static_cast<std::int32_t>(u64());
    return take(byte() % 24);
  }

 private:
  static std::uint64_t le(const std::string& b) {
    std::uint64_t v = 0;
    // The index is tested before it is lowered, so the unsigned counter does not wrap inside the
    // body. The last byte goes in first, which makes the first byte the lowest.
    for (std::size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<std::uint8_t>(b[i]);
    return v;
  }
  std::string_view in_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(fuzz::as_text(data, size));
  const int bacnet = in.byte() % 9, reads = in.byte() % 9, writes = in.byte() % 9;
  std::string bank1 = fuzz::canned_image(update::Target::Bank1);
  std::string bank2;
  auto* b1 = reinterpret_cast<std::uint8_t*>(bank1.data());
  for (int i = 0; i < bacnet; ++i) bank2 += in.take(kRecordSize);
  for (int i = 0; i < reads; ++i) {
    const std::string rec = in.take(kRecordSize);
    // Overwrites in place and keeps the bank's length, so b1 stays valid.
    std::copy(rec.begin(), rec.end(), bank1.begin() + kSettingsBlockSize + i * kRecordSize);
  }
  for (int i = 0; i < writes; ++i) {
    const std::string rec = in.take(kRecordSize);
    // The write table starts at a fixed distance from the read table, however many read records
    // there are.
    std::copy(rec.begin(), rec.end(), bank1.begin() + kSettingsBlockSize + kSNMPTableBytes + i * kRecordSize);
  }
  put_le32(b1 + settings_offset::BACnet_Record_Count, static_cast<std::uint32_t>(bacnet));
  put_le32(b1 + settings_offset::SNMP_Read_Count, static_cast<std::uint32_t>(reads));
  put_le32(b1 + settings_offset::SNMP_Write_Count, static_cast<std::uint32_t>(writes));
  // Comes after the counts, because they lie in the block that the checksum is taken over.
  put_le32(b1 + settings_offset::Checksum, Settings_Checksum({b1, kSettingsBlockSize}));

  Result<Twin_Banks> banks = read_twin_banks(bank1, bank2);
  FUZZ_CHECK(banks.ok());
  Twin_Engine engine(std::move(*banks), Time{});
  Time now{};
  // Each round takes at least the time-step byte, so the loop ends. Input that runs out within a
  // round reads as zeros, which choose the failure branches.
  while (!in.empty()) {
    now += Millis(in.byte() * 10);
    for (int row : engine.due_reads(now)) {
      if (in.byte() & 1) engine.read_answered(row, in.field_value(), now);
      else engine.read_failed(row, "no answer", now);
    }
    for (const auto& job : engine.due_writes(now)) {
      if (in.byte() & 1) engine.write_done(job.row, now);
      else engine.write_failed(job.row, "error", now);
    }
    for (std::size_t i = 0; i < engine.banks().snmp_reads.size(); ++i) engine.snmp_get(static_cast<int>(i));
    for (std::size_t i = 0; i < engine.banks().snmp_writes.size(); ++i) {
      const Snmp_Value v = in.snmp_value();
      // The value is drawn before the check, so a refusal does not shift the input. A set that the
      // check accepts must then succeed.
      if (engine.snmp_check_set(static_cast<int>(i), v)) FUZZ_CHECK(engine.snmp_set(static_cast<int>(i), v).ok());
    }
    if (in.byte() & 1) engine.snmp_command();
    for (const auto& trap : engine.due_traps(now)) engine.trap_sent(trap.row, "");
  }
  FUZZ_CHECK(test::Json_Check::well_formed(status_json_line(engine.status(), 1.5)));
  status_table(engine.status(), 1.5);
  return 0;
}
