/*
 * Checks the two configuration images and describes an accepted one in text. check_bank1 goes from
 * the size to the checksum and then to the addresses and counts, so later tests read a block that
 * is complete and intact. check_bank2 and configuration_summary take their facts from bank1
 * without testing it again, so bank1 has to pass first. Nothing is kept between calls, and the
 * first failed test ends a check with a message that gives the value found.
 */
#include "core/twin/bank_check.h"

#include <cstdint>
#include <sstream>

#include "core/common/ip_endpoint.h"
#include "core/compiler/compile_state.h"
#include "core/compiler/settings_block.h"

namespace mosaicor::twin {
namespace {

const std::uint8_t* bytes_of(std::string_view b) {
  return reinterpret_cast<const std::uint8_t*>(b.data());
}

// The prefix is a plain string, so uppercase affects the digits only: 376832 prints as 0x5C000.
std::string hex(std::uint32_t v) {
  std::ostringstream s;
  s << "0x" << std::uppercase << std::hex << v;
  return s.str();
}

// An empty Status means success; `what` starts the failure message.
Status expect_address(std::uint32_t found, std::uint32_t wanted, const char* what) {
  if (found == wanted) return {};
  return Status::failure(std::string(what) + " address is " + hex(found) + ", the device needs " +
                         hex(wanted), Error_Kind::Malformed);
}

}  // namespace

Status check_bank1(std::string_view bank1) {
  // The size is tested before anything is read, because the block and the checksum span below are
  // taken from the buffer without a further length test.
  if (bank1.size() != kBank1Size)
    return Status::failure("bank1 is " + std::to_string(bank1.size()) + " bytes, the device needs " +
                           std::to_string(kBank1Size), Error_Kind::Malformed);
  const Settings_Block block = Get_Settings_Block(bank1);
  // The sum runs over the first kSettingsBlockSize bytes of bank1.
  const std::uint32_t computed = Settings_Checksum({bytes_of(bank1), kSettingsBlockSize});
  if (block.Checksum != computed)
    return Status::failure("settings checksum is " + hex(block.Checksum) + " but the block sums to " +
                           hex(computed), Error_Kind::Malformed);
  // A Status tests false when it holds a failure, so the first wrong address is returned as it is
  // and the later ones are not looked at.
  if (Status s = expect_address(block.values.BACnet_Table_Address, kBACnetTableAddress, "BACnet table"); !s)
    return s;
  if (Status s = expect_address(block.SNMP_Read_Address, kSNMPReadAddress, "SNMP read table"); !s) return s;
  if (Status s = expect_address(block.SNMP_Write_Address, kSNMPWriteAddress, "SNMP write table"); !s) return s;
  // The limit itself is allowed: a full table of kMaxBACnetRecords passes.
  if (block.BACnet_Record_Count > static_cast<std::uint32_t>(kMaxBACnetRecords))
    return Status::failure("BACnet record count " + std::to_string(block.BACnet_Record_Count) + " exceeds " +
                           std::to_string(kMaxBACnetRecords), Error_Kind::Malformed);
  // Both SNMP tables have the same capacity, so one limit serves both counts.
  for (std::uint32_t count : {block.SNMP_Read_Count, block.SNMP_Write_Count})
    if (count > static_cast<std::uint32_t>(kSNMPTableRecords))
      return Status::failure("SNMP record count " + std::to_string(count) + " exceeds " +
                             std::to_string(kSNMPTableRecords), Error_Kind::Malformed);
  return {};
}

Status check_bank2(std::string_view bank2, std::string_view bank1) {
  // 96 bytes are two records, while 100 bytes leave 4 over and are refused. An empty bank2 passes
  // this test as zero records and is accepted if bank1 counts none.
  if (bank2.size() % kRecordSize != 0)
    return Status::failure("bank2 is " + std::to_string(bank2.size()) +
                           " bytes, not a whole number of 48-byte records", Error_Kind::Malformed);
  const std::uint32_t counted = Get_Settings_Block(bank1).BACnet_Record_Count;
  const std::size_t records = bank2.size() / kRecordSize;
  // The counts must be equal: surplus records are refused as well as missing ones.
  if (records != counted)
    return Status::failure("bank2 holds " + std::to_string(records) +
                           " BACnet records but the settings block counts " +
                           std::to_string(counted), Error_Kind::Malformed);
  return {};
}

std::vector<std::string> configuration_summary(std::string_view bank1) {
  std::vector<std::string> lines;
  const Settings_Block block = Get_Settings_Block(bank1);
  const Settings_Values& v = block.values;
  const unsigned flags = v.BACnet_Type_Flags;
  // IP is tested first, so it is the one described when both type flags are set. Each side has its
  // own device instance field.
  if (flags & bacnet_type_flag::IP) {
    lines.push_back("BACnet/IP " + ipv4_text(v.BACnet_IP) + " port " + std::to_string(v.BACnet_Port) +
                    ", device instance " + std::to_string(v.BACnet_Dev_Instance));
  } else if (flags & bacnet_type_flag::MSTP) {
    lines.push_back("BACnet MS/TP MAC " + std::to_string(v.Ser_MAC_Address) + " at " + std::to_string(v.Ser_Baud) +
                    " bit/s, device instance " + std::to_string(v.Ser_Dev_Instance));
  } else {
    lines.push_back("BACnet type: none set (type flags " + hex(flags) + ")");
  }
  lines.push_back("Device name: " + v.Device_Name);
  lines.push_back("BACnet records: " + std::to_string(block.BACnet_Record_Count));
  lines.push_back("SNMP records: " + std::to_string(block.SNMP_Read_Count) + " read, " +
                  std::to_string(block.SNMP_Write_Count) + " write");
  const std::uint32_t snmp = v.SNMP_Flags;
  std::string versions;
  // Every part brings its own leading blank, which is why the label at the end has none after its
  // colon.
  if (snmp & snmp_flag::Version1) versions += " v1";
  if (snmp & snmp_flag::Version2) versions += " v2c";
  if (snmp & snmp_flag::Version3) {
    versions += " v3";
    // The algorithm bits count only when Auth or Priv is set, and those only under version 3.
    // Version3 with Auth, Priv and Priv_AES gives " v3 auth MD5 priv AES".
    if (snmp & snmp_flag::Auth) versions += (snmp & snmp_flag::Auth_SHA) ? " auth SHA" : " auth MD5";
    if (snmp & snmp_flag::Priv) versions += (snmp & snmp_flag::Priv_AES) ? " priv AES" : " priv DES";
  }
  lines.push_back("SNMP version:" + (versions.empty() ? std::string(" none") : versions));
  return lines;
}

}  // namespace mosaicor::twin
