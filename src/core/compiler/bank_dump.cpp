#include "compiler/bank_dump.h"

#include <cstdio>
#include <vector>

#include "common/json_writer.h"
#include "common/little_endian.h"
#include "compiler/settings_block.h"

namespace mosaicor {
namespace {

std::string hex32(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"0x%X\"", v);
  return buf;
}

std::string ip_text(const std::uint8_t* at) { return json_ipv4(at[0], at[1], at[2], at[3]); }

// A text field up to its first zero byte.
std::string text_field(const std::uint8_t* at, std::size_t width) {
  std::size_t n = 0;
  while (n < width && at[n] != 0) ++n;
  return json_byte_string({reinterpret_cast<const char*>(at), n});
}

std::string hex_bytes(const std::uint8_t* at, std::size_t width) {
  std::string out = "\"";
  char buf[4];
  for (std::size_t i = 0; i < width; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", at[i]);
    out += buf;
  }
  return out + "\"";
}

std::string bacnet_type_name(std::uint8_t flags) {
  switch (flags) {
    case 0x04: return "\"BACnet/IP\"";
    case 0x20: return "\"BACnet MS/TP\"";
    case 0x02: return "\"type 2\"";
    case 0x00: return "\"none\"";
    default: return "\"unknown\"";
  }
}

std::string snmp_flag_names(std::uint32_t flags) {
  static const std::pair<std::uint32_t, const char*> names[] = {
      {snmp_flag::Version1, "version 1"}, {snmp_flag::Version2, "version 2"},
      {snmp_flag::Version3, "version 3"}, {snmp_flag::Auth, "authentication"},
      {snmp_flag::Priv, "privacy"},       {snmp_flag::Auth_MD5, "MD5"},
      {snmp_flag::Auth_SHA, "SHA"},       {snmp_flag::Priv_DES, "DES"},
      {snmp_flag::Priv_AES, "AES"}};
  std::vector<std::string> set;
  for (const auto& [bit, name] : names)
    if (flags & bit) set.push_back(json_string(name));
  return json_array_line(set);
}

// Byte ranges of the block that no named field covers: they must be zero.
bool reserved_bytes_zero(const std::uint8_t* b) {
  static const std::pair<std::size_t, std::size_t> reserved[] = {
      {4, 12},    {20, 40},   {58, 60},   {66, 80},   {97, 98},   {99, 252},
      {259, 260}, {268, 304}, {316, 352}, {356, 412}, {436, 440}, {540, 2044}};
  for (const auto& [from, to] : reserved)
    for (std::size_t i = from; i < to; ++i)
      if (b[i] != 0) return false;
  return true;
}

std::string settings_json(const std::uint8_t* b) {
  namespace at = settings_offset;
  Json_Object o;
  o.add_number("fixed_value_0", get_u32(b + at::Fixed_0));
  o.add_number("mstp_baud_rate", get_u32(b + at::Ser_Baud));
  o.add_number("fixed_value_16", get_u16(b + at::Fixed_16));
  o.add_number("mstp_parity", get_u16(b + at::Ser_Parity));
  o.add("snmp_ip_address", ip_text(b + at::SNMP_IP));
  o.add("snmp_subnet_mask", ip_text(b + at::SNMP_SM));
  o.add("snmp_gateway", ip_text(b + at::SNMP_GAT));
  o.add_number("fixed_value_52", get_u16(b + at::Fixed_52));
  o.add_number("fixed_value_54", get_u16(b + at::Fixed_54));
  o.add_number("bacnet_ip_port", get_u16(b + at::BACnet_Port));
  o.add_number("fixed_value_60", get_u32(b + at::Fixed_60));
  o.add_number("fixed_value_64", get_u16(b + at::Fixed_64));
  o.add("bacnet_device_name", text_field(b + at::Device_Name, kNameFieldWidth));
  o.add_number("bacnet_type_flags", b[at::BACnet_Type_Flags]);
  o.add("bacnet_type", bacnet_type_name(b[at::BACnet_Type_Flags]));
  o.add_number("fixed_value_98", b[at::Fixed_98]);
  o.add("bacnet_table_address", hex32(get_u32(b + at::BACnet_Table_Address)));
  o.add_number("mstp_mac_address", b[at::Ser_MAC_Address]);
  o.add_number("mstp_max_master", b[at::Ser_Max_Master]);
  o.add_number("mstp_max_info_frames", b[at::Ser_Max_Info_Frames]);
  o.add_number("bacnet_record_count", get_u32(b + at::BACnet_Record_Count));
  o.add_number("bacnet_ip_timeout_polling_ms", get_u32(b + at::TimeOut_Polling));
  o.add("bacnet_ip_address", ip_text(b + at::BACnet_IP));
  o.add("bacnet_ip_subnet_mask", ip_text(b + at::BACnet_SM));
  o.add("bacnet_ip_gateway", ip_text(b + at::BACnet_GAT));
  o.add_number("bacnet_ip_device_instance", get_u32(b + at::BACnet_Dev_Instance));
  o.add_number("mstp_device_instance", get_u32(b + at::Ser_Dev_Instance));
  o.add_number("snmp_read_count", get_u32(b + at::SNMP_Read_Count));
  o.add_number("snmp_write_count", get_u32(b + at::SNMP_Write_Count));
  o.add("snmp_read_address", hex32(get_u32(b + at::SNMP_Read_Address)));
  o.add("snmp_write_address", hex32(get_u32(b + at::SNMP_Write_Address)));
  o.add("snmp_flags", hex32(get_u32(b + at::SNMP_Flags)));
  o.add("snmp_flag_names", snmp_flag_names(get_u32(b + at::SNMP_Flags)));
  o.add("snmp_system_name", text_field(b + at::SNMP_Name, kNameFieldWidth));
  o.add("snmp_contact", text_field(b + at::SNMP_Contact, kNameFieldWidth));
  o.add("snmp_location", text_field(b + at::SNMP_Location, kNameFieldWidth));
  o.add("snmpv3_user", text_field(b + at::SNMP_User, kUserFieldWidth));
  o.add("snmpv3_authentication_pass_phrase", text_field(b + at::SNMP_Auth_Pass, kPassFieldWidth));
  o.add("snmpv3_privacy", text_field(b + at::SNMP_Privacy, kPassFieldWidth));
  o.add("snmpv3_privacy_bytes", hex_bytes(b + at::SNMP_Privacy, kPassFieldWidth));
  o.add_bool("reserved_bytes_zero", reserved_bytes_zero(b));
  return o.block(4);
}

}  // namespace

Bank_Dump dump_banks(std::span<const std::uint8_t> bank1, const std::span<const std::uint8_t>* bank2) {
  Bank_Dump result;
  Json_Object top;
  std::vector<std::string> problems;

  Json_Object b1;
  b1.add_number("size", bank1.size());
  b1.add_number("expected_size", kBank1Size);
  if (bank1.size() != kBank1Size) {
    result.sizes_ok = false;
    problems.push_back("bank1 is " + std::to_string(bank1.size()) + " bytes, not " +
                       std::to_string(kBank1Size));
  }
  std::uint32_t bacnet_count = 0;
  if (bank1.size() >= kSettingsBlockSize) {
    const std::uint8_t* block = bank1.data();
    bacnet_count = get_u32(block + settings_offset::BACnet_Record_Count);
    b1.add("settings", settings_json(block));
    const std::uint32_t stored = get_u32(block + settings_offset::Checksum);
    const std::uint32_t computed = Settings_Checksum(bank1.first(kSettingsBlockSize));
    Json_Object sum;
    sum.add_number("stored", stored);
    sum.add_number("computed", computed);
    sum.add_bool("match", stored == computed);
    b1.add("checksum", sum.block(4));
    if (stored != computed) {
      result.checksum_ok = false;
      problems.push_back("bank1 checksum " + std::to_string(stored) + " does not match the computed " +
                         std::to_string(computed));
    }
  }
  if (bank1.size() >= kBank1Size) {
    const auto read_table = bank1.subspan(kSettingsBlockSize, kSNMPTableBytes);
    const auto write_table = bank1.subspan(kSettingsBlockSize + kSNMPTableBytes, kSNMPTableBytes);
    const std::string reads =
        dump_snmp_table_json(read_table, get_u32(bank1.data() + settings_offset::SNMP_Read_Count));
    const std::string writes =
        dump_snmp_table_json(write_table, get_u32(bank1.data() + settings_offset::SNMP_Write_Count));
    if (!reads.empty()) b1.add("snmp_read_table", reads);
    if (!writes.empty()) b1.add("snmp_write_table", writes);
  }
  top.add("bank1", b1.block(2));

  if (bank2) {
    Json_Object b2;
    b2.add_number("size", bank2->size());
    b2.add_number("record_count", bank2->size() / kRecordSize);
    const bool whole = bank2->size() % kRecordSize == 0;
    const bool matches = bank1.size() < kSettingsBlockSize || bank2->size() == bacnet_count * kRecordSize;
    b2.add_bool("size_matches_record_count", whole && matches);
    if (!whole || !matches) {
      result.sizes_ok = false;
      problems.push_back("bank2 is " + std::to_string(bank2->size()) + " bytes, not 48 times the " +
                         std::to_string(bacnet_count) + " BACnet records of bank1");
    }
    const std::string records = dump_bacnet_records_json(*bank2);
    if (!records.empty()) b2.add("bacnet_records", records);
    top.add("bank2", b2.block(2));
  }

  for (std::string& problem : problems) problem = json_string(problem);
  top.add("problems", json_array_line(problems));
  result.json = top.block(0) + "\n";
  return result;
}

}  // namespace mosaicor
