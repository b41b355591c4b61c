// The BACnet records of bank2 as JSON for `mosaicor-cli dump`.
#include <string>

#include "compiler/bacnet_records.h"
#include "compiler/bank_dump.h"
#include "compiler/json_text.h"

namespace mosaicor {
namespace {

std::string service_name(std::uint8_t service) {
  if (service == kReadPropertyService) return "ReadProperty";
  if (service == kWritePropertyService) return "WriteProperty";
  return "unknown";
}

// The device address as the record's type flag says it was written.
std::string address_json(const BACnet_Record& r) {
  const auto& a = r.Device_Address;
  if (r.Flags & kFlagBACnetIP) return json_ipv4(a[3], a[2], a[1], a[0]);
  if (r.Flags & kFlagMSTP) return std::to_string(a[0]);
  return "null";
}

std::string bytes_json(const std::uint8_t* bytes, std::size_t n) {
  std::string j = "[";
  for (std::size_t i = 0; i < n; ++i) j += (i ? ", " : "") + std::to_string(bytes[i]);
  return j + "]";
}

std::string record_json(std::size_t index, const BACnet_Record& r) {
  std::string j = "{\"index\": " + std::to_string(index);
  j += ", \"service\": \"" + service_name(r.Service) + "\"";
  j += ", \"object_type\": " + std::to_string(r.Object_Type);
  j += ", \"instance\": " + std::to_string(r.Instance);
  j += ", \"property\": " + std::to_string(r.Property);
  j += ", \"address\": " + address_json(r);
  j += ", \"data_type\": " + std::to_string(r.Data_Type);
  j += ", \"priority\": " + std::to_string(r.Priority);
  j += ", \"byte_count\": " + std::to_string(r.Byte_Count);
  j += ", \"position\": " + std::to_string(r.Position);
  j += ", \"start_bit\": " + std::to_string(r.Start_Bit);
  j += ", \"period\": " + std::to_string(r.Period);
  j += ", \"max_errors\": " + std::to_string(r.Max_Errors);
  j += ", \"conversion\": " + std::to_string(r.Conversion);
  j += ", \"flags\": " + std::to_string(r.Flags);
  j += std::string(", \"on_change\": ") + ((r.Flags & kFlagOnChange) ? "true" : "false");
  j += std::string(", \"destination\": {\"enabled\": ") +
       ((r.Destination_Flags & kDestinationEnabled) ? "true" : "false");
  j += ", \"network\": " + std::to_string(r.Destination_Network);
  j += ", \"length\": " + std::to_string(r.Destination_Length);
  j += ", \"address\": " + bytes_json(r.Destination_Address.data(), r.Destination_Address.size());
  return j + "}}";
}

}  // namespace

std::string dump_bacnet_records_json(std::span<const std::uint8_t> bank2) {
  std::string j = "[";
  for (std::size_t i = 0; (i + 1) * kRecordSize <= bank2.size(); ++i) {
    if (i) j += ", ";
    j += record_json(i, get_bacnet_record(bank2.data() + i * kRecordSize));
  }
  return j + "]";
}

}  // namespace mosaicor
