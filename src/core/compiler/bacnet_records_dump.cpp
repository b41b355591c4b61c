// The BACnet records of bank2 as JSON for `mosaicor-cli dump`.
#include <string>
#include <vector>

#include "core/common/json_writer.h"
#include "core/compiler/bacnet_records.h"
#include "core/compiler/bank_dump.h"

namespace mosaicor {
namespace {

// Plain text without quotes, which add_string supplies; address_json and bytes_json return
// finished JSON for add.
std::string service_name(std::uint8_t service) {
  if (service == kReadPropertyService) return "ReadProperty";
  if (service == kWritePropertyService) return "WriteProperty";
  return "unknown";
}

// The device address as the record's type flag says it was written.
std::string address_json(const BACnet_Record& r) {
  const auto& a = r.Device_Address;
  // The bytes are taken from the last to the first because the address is stored lowest byte
  // first: 0A 01 A8 C0 prints as 192.168.1.10. If both type bits are set, BACnet/IP wins.
  if (r.Flags & kFlagBACnetIP) return json_ipv4(a[3], a[2], a[1], a[0]);
  if (r.Flags & kFlagMSTP) return std::to_string(a[0]);
  return "null";
}

std::string bytes_json(const std::uint8_t* bytes, std::size_t n) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < n; ++i) items.push_back(std::to_string(bytes[i]));
  return json_array_line(items);
}

// The destination is printed even when its flag is off, and with the whole address field rather
// than the first `length` bytes, so leftover bytes stay visible.
std::string record_json(std::size_t index, const BACnet_Record& r) {
  Json_Object destination;
  destination.add_bool("enabled", r.Destination_Flags & kDestinationEnabled)
      .add_number("network", r.Destination_Network)
      .add_number("length", r.Destination_Length)
      .add("address", bytes_json(r.Destination_Address.data(), r.Destination_Address.size()));
  Json_Object record;
  record.add_number("index", index)
      .add_string("service", service_name(r.Service))
      .add_number("object_type", r.Object_Type)
      .add_number("instance", r.Instance)
      .add_number("property", r.Property)
      .add("address", address_json(r))
      .add_number("data_type", r.Data_Type)
      .add_number("priority", r.Priority)
      .add_number("byte_count", r.Byte_Count)
      .add_number("position", r.Position)
      .add_number("start_bit", r.Start_Bit)
      .add_number("period", r.Period)
      .add_number("max_errors", r.Max_Errors)
      .add_number("conversion", r.Conversion)
      .add_number("flags", r.Flags)
      .add_bool("on_change", r.Flags & kFlagOnChange)
      .add("destination", destination.line());
  return record.line();
}

}  // namespace

std::string dump_bacnet_records_json(std::span<const std::uint8_t> bank2) {
  std::vector<std::string> records;
  // Counting up to (i + 1) records keeps each read inside the bank and skips an incomplete tail:
  // 100 bytes give two records and the last four bytes are left out. dump_banks reports such a
  // size as a problem.
  for (std::size_t i = 0; (i + 1) * kRecordSize <= bank2.size(); ++i)
    records.push_back(record_json(i, get_bacnet_record(bank2.data() + i * kRecordSize)));
  return json_array_line(records);
}

}  // namespace mosaicor
