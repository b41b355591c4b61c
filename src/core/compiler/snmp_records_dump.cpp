// The SNMP tables of bank1 as JSON for `mosaicor-cli dump`.
#include <algorithm>
#include <string>

#include "compiler/bank_dump.h"
#include "compiler/json_text.h"
#include "compiler/snmp_records.h"

namespace mosaicor {
namespace {

// A name field up to its first zero byte.
template <std::size_t N>
std::string field_text(const std::array<std::uint8_t, N>& field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

std::string dotted(std::uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
         std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF);
}

std::string record_json(std::size_t index, const TSNMP_Rec& r) {
  std::string j = "{\"index\": " + std::to_string(index);
  j += ", \"position\": " + std::to_string(r.Position);
  j += ", \"bit\": " + std::to_string(r.Bit);
  j += ", \"size\": " + std::to_string(r.NumBits);
  j += ", \"conversion\": " + std::to_string(r.Conversion);
  j += ", \"flags\": " + std::to_string(r.Flags);
  j += std::string(", \"type\": ") + ((r.Flags & kSnmpTypeInt) ? "\"Int\"" : "\"String\"");
  j += ", \"time\": " + std::to_string(r.Time);
  j += ", \"community\": " + json_byte_string(field_text(r.Community_Name));
  j += ", \"description\": " + json_byte_string(field_text(r.Description));
  j += ", \"trap_address\": \"" + dotted(r.IP_Address) + "\"}";
  return j;
}

}  // namespace

std::string dump_snmp_table_json(std::span<const std::uint8_t> table, std::uint32_t count) {
  // Only the filled records; a count beyond the table (a damaged bank) stops at its end.
  const std::size_t n = std::min<std::size_t>(count, table.size() / kRecordSize);
  std::string j = "[";
  for (std::size_t i = 0; i < n; ++i) {
    if (i) j += ", ";
    j += record_json(i, get_snmp_record(table.data() + i * kRecordSize));
  }
  return j + "]";
}

}  // namespace mosaicor
