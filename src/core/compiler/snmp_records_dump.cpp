// The SNMP tables of bank1 as JSON for `mosaicor-cli dump`.
#include <algorithm>
#include <string>
#include <vector>

#include "core/common/ip_endpoint.h"
#include "core/compiler/bank_dump.h"
#include "core/common/json_writer.h"
#include "core/compiler/snmp_records.h"

namespace mosaicor {
namespace {

// A name field up to its first zero byte.
template <std::size_t N>
std::string field_text(const std::array<std::uint8_t, N>& field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

std::string record_json(std::size_t index, const TSNMP_Rec& r) {
  Json_Object record;
  record.add_number("index", index)
      .add_number("position", r.Position)
      .add_number("bit", r.Bit)
      .add_number("size", r.NumBits)
      .add_number("conversion", r.Conversion)
      .add_number("flags", r.Flags)
      .add_string("type", (r.Flags & kSnmpTypeInt) ? "Int" : "String")
      .add_number("time", r.Time)
      .add("community", json_byte_string(field_text(r.Community_Name)))
      .add("description", json_byte_string(field_text(r.Description)))
      .add_string("trap_address", ipv4_text(r.IP_Address));
  return record.line();
}

}  // namespace

std::string dump_snmp_table_json(std::span<const std::uint8_t> table, std::uint32_t count) {
  // Only the filled records; a count beyond the table (a damaged bank) stops at its end.
  const std::size_t n = std::min<std::size_t>(count, table.size() / kRecordSize);
  std::vector<std::string> records;
  for (std::size_t i = 0; i < n; ++i) records.push_back(record_json(i, get_snmp_record(table.data() + i * kRecordSize)));
  return json_array_line(records);
}

}  // namespace mosaicor
