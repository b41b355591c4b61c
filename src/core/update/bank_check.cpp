/*
 * Compares the two banks of a compiled configuration with what the device needs, and describes the
 * settings in bank1 as lines of text. check_bank1 has to pass first: its size test is what keeps
 * the fixed-offset reads in range, and check_bank2 and configuration_summary read bank1 without
 * testing its size. Both checks stop at the first mismatch and return a message with the values
 * found and expected.
 */
#include "update/bank_check.h"

#include <cstdint>
#include <sstream>

#include "compiler/compile_state.h"
#include "common/little_endian.h"
#include "compiler/settings_block.h"

namespace mosaicor::update {
namespace {

namespace off = settings_offset;

// BACnet type flags (offset 96).
constexpr unsigned kTypeBACnetIP = 0x04;
constexpr unsigned kTypeMSTP = 0x20;

const std::uint8_t* bytes_of(std::string_view b) {
  return reinterpret_cast<const std::uint8_t*>(b.data());
}
// Neither reader checks bounds, so the caller must know that the field lies inside the bank.
std::uint32_t u32_at(std::string_view b, std::size_t at) { return get_u32(bytes_of(b) + at); }
std::uint16_t u16_at(std::string_view b, std::size_t at) { return get_u16(bytes_of(b) + at); }

std::string hex(std::uint32_t v) {
  std::ostringstream s;
  s << "0x" << std::uppercase << std::hex << v;
  return s.str();
}

std::string ipv4_at(std::string_view b, std::size_t at) {
  std::string r;
  for (int i = 0; i < 4; ++i) {
    if (i) r += '.';
    // Without the cast an octet of 192 would print as -64 where char is signed.
    r += std::to_string(static_cast<unsigned char>(b[at + i]));
  }
  return r;
}

// The text ends at the first zero byte; a field without one is taken at its full width.
std::string text_at(std::string_view b, std::size_t at, std::size_t width) {
  const std::string_view field = b.substr(at, width);
  return std::string(field.substr(0, field.find('\0')));
}

Status expect_address(std::string_view bank1, std::size_t at, std::uint32_t wanted,
                      const char* what) {
  const std::uint32_t found = u32_at(bank1, at);
  if (found == wanted) return {};
  return Status::failure(std::string(what) + " address is " + hex(found) + ", the device needs " +
                         hex(wanted));
}

}  // namespace

Status check_bank1(std::string_view bank1) {
  // Must stay the first test, since the lines below read at offsets that a shorter bank would not
  // have.
  if (bank1.size() != kBank1Size)
    return Status::failure("bank1 is " + std::to_string(bank1.size()) + " bytes, the device needs " +
                           std::to_string(kBank1Size));
  const std::uint32_t stored = u32_at(bank1, off::Checksum);
  // The sum covers only the settings block at the start of the bank, so a change behind it does
  // not show here.
  const std::uint32_t computed = Settings_Checksum({bytes_of(bank1), kSettingsBlockSize});
  if (stored != computed)
    return Status::failure("settings checksum is " + hex(stored) + " but the block sums to " +
                           hex(computed));
  if (Status s = expect_address(bank1, off::BACnet_Table_Address, kBACnetTableAddress, "BACnet table");
      !s)
    return s;
  if (Status s = expect_address(bank1, off::SNMP_Read_Address, kSNMPReadAddress, "SNMP read table"); !s)
    return s;
  if (Status s = expect_address(bank1, off::SNMP_Write_Address, kSNMPWriteAddress, "SNMP write table");
      !s)
    return s;
  // The count is compared unsigned, so a damaged field such as 0xFFFFFFFF is refused as too large
  // instead of passing as negative.
  if (u32_at(bank1, off::BACnet_Record_Count) > static_cast<std::uint32_t>(kMaxBACnetRecords))
    return Status::failure("BACnet record count " + std::to_string(u32_at(bank1, off::BACnet_Record_Count)) +
                           " exceeds " + std::to_string(kMaxBACnetRecords));
  // Both SNMP tables have the same limit, and the message does not say which count exceeded it.
  for (std::size_t at : {off::SNMP_Read_Count, off::SNMP_Write_Count})
    if (u32_at(bank1, at) > static_cast<std::uint32_t>(kSNMPTableRecords))
      return Status::failure("SNMP record count " + std::to_string(u32_at(bank1, at)) +
                             " exceeds " + std::to_string(kSNMPTableRecords));
  return {};
}

Status check_bank2(std::string_view bank2, std::string_view bank1) {
  // Tested before the division, which would drop a remainder: 100 bytes would pass as 2 records
  // with 4 bytes left over.
  if (bank2.size() % kRecordSize != 0)
    return Status::failure("bank2 is " + std::to_string(bank2.size()) +
                           " bytes, not a whole number of 48-byte records");
  const std::uint32_t counted = u32_at(bank1, off::BACnet_Record_Count);
  const std::size_t records = bank2.size() / kRecordSize;
  // An empty bank2 passes when the settings count 0 records.
  if (records != counted)
    return Status::failure("bank2 holds " + std::to_string(records) +
                           " BACnet records but the settings block counts " +
                           std::to_string(counted));
  return {};
}

std::vector<std::string> configuration_summary(std::string_view bank1) {
  std::vector<std::string> lines;
  const unsigned flags = static_cast<unsigned char>(bank1[off::BACnet_Type_Flags]);
  // BACnet/IP is tested first, so with both flags set only the IP line appears and the MS/TP
  // settings are not shown.
  if (flags & kTypeBACnetIP) {
    lines.push_back("BACnet/IP " + ipv4_at(bank1, off::BACnet_IP) + " port " +
                    std::to_string(u16_at(bank1, off::BACnet_Port)) + ", device instance " +
                    std::to_string(u32_at(bank1, off::BACnet_Dev_Instance)));
  } else if (flags & kTypeMSTP) {
    lines.push_back("BACnet MS/TP MAC " + std::to_string(static_cast<unsigned char>(bank1[off::Ser_MAC_Address])) +
                    " at " + std::to_string(u32_at(bank1, off::Ser_Baud)) + " bit/s, device instance " +
                    std::to_string(u32_at(bank1, off::Ser_Dev_Instance)));
  } else {
    lines.push_back("BACnet type: none set (type flags " + hex(flags) + ")");
  }
  lines.push_back("Device name: " + text_at(bank1, off::Device_Name, kNameFieldWidth));
  lines.push_back("BACnet records: " + std::to_string(u32_at(bank1, off::BACnet_Record_Count)));
  lines.push_back("SNMP records: " + std::to_string(u32_at(bank1, off::SNMP_Read_Count)) + " read, " +
                  std::to_string(u32_at(bank1, off::SNMP_Write_Count)) + " write");
  const std::uint32_t snmp = u32_at(bank1, off::SNMP_Flags);
  // Each entry brings its own leading space, so the line reads "SNMP version: v1 v2c" and an empty
  // string means that no version is on.
  std::string versions;
  if (snmp & snmp_flag::Version1) versions += " v1";
  if (snmp & snmp_flag::Version2) versions += " v2c";
  // Auth and Priv are listed only under version 3. The algorithm flags choose between two names,
  // so a clear Auth_SHA shows as MD5 and a clear Priv_AES as DES.
  if (snmp & snmp_flag::Version3) {
    versions += " v3";
    if (snmp & snmp_flag::Auth) versions += (snmp & snmp_flag::Auth_SHA) ? " auth SHA" : " auth MD5";
    if (snmp & snmp_flag::Priv) versions += (snmp & snmp_flag::Priv_AES) ? " priv AES" : " priv DES";
  }
  lines.push_back("SNMP version:" + (versions.empty() ? std::string(" none") : versions));
  return lines;
}

}  // namespace mosaicor::update
