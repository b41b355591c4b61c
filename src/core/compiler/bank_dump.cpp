/*
 * Describes bank 1, and bank 2 when there is one, as JSON together with a list of the problems
 * found. The settings block is decoded first, because its counts are needed to print the SNMP
 * tables and to check the size of bank 2. A short or damaged bank still gives a dump: a section is
 * left out when its bytes are missing, and a mismatch lowers a flag in the result and adds a
 * message. The small helpers return finished JSON values, quotes included where needed.
 */
#include "core/compiler/bank_dump.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "core/common/json_writer.h"
#include "core/compiler/settings_block.h"

namespace mosaicor {
namespace {

std::string hex32(std::uint32_t v) {
  // The longest text, "0xFFFFFFFF" with its quotes, takes 13 bytes with the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"0x%X\"", v);
  return buf;
}

std::string ip_text(const Ipv4Bytes& ip) { return json_ipv4(ip[0], ip[1], ip[2], ip[3]); }

// The bytes run together without separators: 0A and FF give "0AFF".
std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string out = "\"";
  char buf[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return out + "\"";
}

// Compares the whole byte rather than single bits, so two type bits set together are "unknown".
std::string bacnet_type_name(std::uint8_t flags) {
  switch (flags) {
    case bacnet_type_flag::IP: return "\"BACnet/IP\"";
    case bacnet_type_flag::MSTP: return "\"BACnet MS/TP\"";
    case bacnet_type_flag::Type_2: return "\"type 2\"";
    case 0x00: return "\"none\"";
    default: return "\"unknown\"";
  }
}

// Names follow the order of the table. A bit without an entry is skipped here and shows only in
// the hexadecimal snmp_flags.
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
  // The first offset is included and the second is not: {97, 98} is byte 97 alone. A new field in
  // one of these gaps must be taken out of the list, or any value in it is reported as a non-zero
  // reserved byte.
  static const std::pair<std::size_t, std::size_t> reserved[] = {
      {4, 12},    {20, 40},   {58, 60},   {66, 80},   {97, 98},   {99, 252},
      {259, 260}, {268, 304}, {316, 352}, {356, 412}, {436, 440}, {540, 2044}};
  for (const auto& [from, to] : reserved)
    for (std::size_t i = from; i < to; ++i)
      if (b[i] != 0) return false;
  return true;
}

// `b` is the raw start of the same block that `block` was decoded from. It is needed for the
// reserved bytes, which have no decoded field.
std::string settings_json(const Settings_Block& block, const std::uint8_t* b) {
  const Settings_Values& s = block.values;
  Json_Object o;
  o.add_number("fixed_value_0", s.Fixed_0);
  o.add_number("mstp_baud_rate", s.Ser_Baud);
  o.add_number("fixed_value_16", s.Fixed_16);
  o.add_number("mstp_parity", s.Ser_Parity);
  o.add("snmp_ip_address", ip_text(s.SNMP_IP));
  o.add("snmp_subnet_mask", ip_text(s.SNMP_SM));
  o.add("snmp_gateway", ip_text(s.SNMP_GAT));
  o.add_number("fixed_value_52", s.Fixed_52);
  o.add_number("fixed_value_54", s.Fixed_54);
  o.add_number("bacnet_ip_port", s.BACnet_Port);
  o.add_number("fixed_value_60", s.Fixed_60);
  o.add_number("fixed_value_64", s.Fixed_64);
  o.add("bacnet_device_name", json_byte_string(s.Device_Name));
  o.add_number("bacnet_type_flags", s.BACnet_Type_Flags);
  o.add("bacnet_type", bacnet_type_name(s.BACnet_Type_Flags));
  o.add_number("fixed_value_98", s.Fixed_98);
  o.add("bacnet_table_address", hex32(s.BACnet_Table_Address));
  o.add_number("mstp_mac_address", s.Ser_MAC_Address);
  o.add_number("mstp_max_master", s.Ser_Max_Master);
  o.add_number("mstp_max_info_frames", s.Ser_Max_Info_Frames);
  o.add_number("bacnet_record_count", block.BACnet_Record_Count);
  o.add_number("bacnet_ip_timeout_polling_ms", s.TimeOut_Polling);
  o.add("bacnet_ip_address", ip_text(s.BACnet_IP));
  o.add("bacnet_ip_subnet_mask", ip_text(s.BACnet_SM));
  o.add("bacnet_ip_gateway", ip_text(s.BACnet_GAT));
  o.add_number("bacnet_ip_device_instance", s.BACnet_Dev_Instance);
  o.add_number("mstp_device_instance", s.Ser_Dev_Instance);
  o.add_number("snmp_read_count", block.SNMP_Read_Count);
  o.add_number("snmp_write_count", block.SNMP_Write_Count);
  o.add("snmp_read_address", hex32(block.SNMP_Read_Address));
  o.add("snmp_write_address", hex32(block.SNMP_Write_Address));
  o.add("snmp_flags", hex32(s.SNMP_Flags));
  o.add("snmp_flag_names", snmp_flag_names(s.SNMP_Flags));
  o.add("snmp_system_name", json_byte_string(s.SNMP_Name));
  o.add("snmp_contact", json_byte_string(s.SNMP_Contact));
  o.add("snmp_location", json_byte_string(s.SNMP_Location));
  o.add("snmpv3_user", json_byte_string(s.SNMP_User));
  o.add("snmpv3_authentication_pass_phrase", json_byte_string(s.SNMP_Auth_Pass));
  o.add("snmpv3_privacy", json_byte_string(s.SNMP_Privacy));
  o.add("snmpv3_privacy_bytes", hex_bytes(block.SNMP_Privacy_Bytes));
  o.add_bool("reserved_bytes_zero", reserved_bytes_zero(b));
  return o.block(4);
}

}  // namespace

// A null bank2 leaves out the bank2 section, while an empty span is a bank of zero bytes and is
// checked like any other. Problems do not stop the dump.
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
  std::optional<Settings_Block> settings;
  std::uint32_t bacnet_count = 0;
  // With fewer bytes there are no settings and no checksum, and the record count stays 0. A bank
  // of the wrong size that still holds the block is decoded all the same.
  if (bank1.size() >= kSettingsBlockSize) {
    settings = Get_Settings_Block(bank1);
    bacnet_count = settings->BACnet_Record_Count;
    b1.add("settings", settings_json(*settings, bank1.data()));
    const std::uint32_t stored = settings->Checksum;
    // The sum is taken over the settings block alone, so a change in the SNMP tables behind it
    // does not show up as a mismatch.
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
  // The tables follow the block directly, reads before writes. `settings` is used without a test,
  // which relies on kBank1Size being at least kSettingsBlockSize; the subspans likewise need it to
  // cover both tables.
  if (bank1.size() >= kBank1Size) {
    const auto read_table = bank1.subspan(kSettingsBlockSize, kSNMPTableBytes);
    const auto write_table = bank1.subspan(kSettingsBlockSize + kSNMPTableBytes, kSNMPTableBytes);
    const std::string reads = dump_snmp_table_json(read_table, settings->SNMP_Read_Count);
    const std::string writes = dump_snmp_table_json(write_table, settings->SNMP_Write_Count);
    // An empty text would leave the key without a value, so the key is dropped.
    if (!reads.empty()) b1.add("snmp_read_table", reads);
    if (!writes.empty()) b1.add("snmp_write_table", writes);
  }
  top.add("bank1", b1.block(2));

  if (bank2) {
    Json_Object b2;
    b2.add_number("size", bank2->size());
    b2.add_number("record_count", bank2->size() / kRecordSize);
    const bool whole = bank2->size() % kRecordSize == 0;
    // If bank 1 is too short to give a count, whole records are the one demand made. Otherwise a
    // count of 3 requires 144 bytes: 96 are whole records but do not match, and 150 fail both
    // tests.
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

  // The messages were collected as plain text; they are quoted and escaped once here, because
  // json_array_line takes finished items.
  for (std::string& problem : problems) problem = json_string(problem);
  top.add("problems", json_array_line(problems));
  result.json = top.block(0) + "\n";
  return result;
}

}  // namespace mosaicor
