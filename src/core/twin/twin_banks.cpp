#include "twin/twin_banks.h"

#include "compiler/bacnet_records.h"
#include "common/little_endian.h"
#include "compiler/settings_block.h"
#include "compiler/snmp_records.h"
#include "update/bank_check.h"

namespace mosaicor::twin {
namespace {

namespace off = settings_offset;

// BACnet type flags (offset 96).
constexpr std::uint8_t kTypeBACnetIP = 0x04;
constexpr std::uint8_t kTypeMSTP = 0x20;

const std::uint8_t* at(std::string_view b, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(b.data()) + offset;
}

std::string text_at(std::string_view b, std::size_t offset, std::size_t width) {
  const std::string_view field = b.substr(offset, width);
  return std::string(field.substr(0, field.find('\0')));
}

Ipv4Bytes ip_at(std::string_view b, std::size_t offset) {
  const std::uint8_t* p = at(b, offset);
  return {p[0], p[1], p[2], p[3]};
}

Twin_Settings read_settings(std::string_view bank1) {
  Twin_Settings s;
  const std::uint8_t type = *at(bank1, off::BACnet_Type_Flags);
  s.bacnet = (type & kTypeBACnetIP) ? BACnet_Side::IP : (type & kTypeMSTP) ? BACnet_Side::MSTP : BACnet_Side::Other;
  s.bacnet_ip = ip_at(bank1, off::BACnet_IP);
  s.bacnet_port = get_u16(at(bank1, off::BACnet_Port));
  s.device_instance = get_u32(at(bank1, s.bacnet == BACnet_Side::IP ? off::BACnet_Dev_Instance : off::Ser_Dev_Instance));
  s.device_name = text_at(bank1, off::Device_Name, kNameFieldWidth);
  s.polling_timeout_ms = get_u32(at(bank1, off::TimeOut_Polling));
  s.snmp_ip = ip_at(bank1, off::SNMP_IP);
  s.system_name = text_at(bank1, off::SNMP_Name, kNameFieldWidth);
  s.contact = text_at(bank1, off::SNMP_Contact, kNameFieldWidth);
  s.location = text_at(bank1, off::SNMP_Location, kNameFieldWidth);
  s.snmp_flags = get_u32(at(bank1, off::SNMP_Flags));
  s.v3_user = text_at(bank1, off::SNMP_User, kUserFieldWidth);
  s.v3_auth_pass = text_at(bank1, off::SNMP_Auth_Pass, kPassFieldWidth);
  // The block keeps no mark of a hexadecimal privacy key: the field reads as a pass phrase.
  s.v3_privacy = text_at(bank1, off::SNMP_Privacy, kPassFieldWidth);
  return s;
}

}  // namespace

Result<Twin_Banks> read_twin_banks(std::string_view bank1, std::string_view bank2) {
  if (Status s = update::check_bank1(bank1); !s) return Result<Twin_Banks>::failure("bank1: " + s.error());
  if (Status s = update::check_bank2(bank2, bank1); !s) return Result<Twin_Banks>::failure("bank2: " + s.error());
  Twin_Banks banks;
  banks.settings = read_settings(bank1);
  for (std::size_t i = 0; i + kRecordSize <= bank2.size(); i += kRecordSize) {
    const BACnet_Record rec = get_bacnet_record(at(bank2, i));
    (rec.Service == kWritePropertyService ? banks.bacnet_writes : banks.bacnet_reads).push_back(rec);
  }
  const std::uint32_t reads = get_u32(at(bank1, off::SNMP_Read_Count));
  const std::uint32_t writes = get_u32(at(bank1, off::SNMP_Write_Count));
  for (std::uint32_t i = 0; i < reads; ++i)
    banks.snmp_reads.push_back(get_snmp_record(at(bank1, kSettingsBlockSize + i * kRecordSize)));
  for (std::uint32_t i = 0; i < writes; ++i)
    banks.snmp_writes.push_back(get_snmp_record(at(bank1, kSettingsBlockSize + kSNMPTableBytes + i * kRecordSize)));
  return banks;
}

}  // namespace mosaicor::twin
