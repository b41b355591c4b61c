/*
 * Turns the two bank images of a configuration into settings and table rows for the engine. Both
 * banks are checked before anything is read from them; the SNMP loops take their row counts from
 * the settings block with no bounds test of their own, so the checks must stay ahead of them. The
 * first failed check ends the read, and its message names the bank.
 */
#include "core/twin/twin_banks.h"

#include "core/compiler/bacnet_records.h"
#include "core/compiler/settings_block.h"
#include "core/compiler/snmp_records.h"
#include "core/twin/bank_check.h"

namespace mosaicor::twin {
namespace {

const std::uint8_t* at(std::string_view b, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(b.data()) + offset;
}

Twin_Settings read_settings(const Settings_Block& block) {
  const Settings_Values& v = block.values;
  Twin_Settings s;
  const std::uint8_t type = v.BACnet_Type_Flags;
  // IP wins when both flags are set; MS/TP is looked at only without it.
  s.bacnet = (type & bacnet_type_flag::IP) ? BACnet_Side::IP : (type & bacnet_type_flag::MSTP) ? BACnet_Side::MSTP : BACnet_Side::Other;
  s.bacnet_ip = v.BACnet_IP;
  s.bacnet_port = v.BACnet_Port;
  // Only the IP side uses the BACnet instance field; MS/TP and Other take the serial one.
  s.device_instance = s.bacnet == BACnet_Side::IP ? v.BACnet_Dev_Instance : v.Ser_Dev_Instance;
  s.device_name = v.Device_Name;
  s.polling_timeout_ms = v.TimeOut_Polling;
  s.mstp_mac = v.Ser_MAC_Address;
  s.mstp_baud = v.Ser_Baud;
  s.mstp_max_master = v.Ser_Max_Master;
  s.mstp_max_info_frames = v.Ser_Max_Info_Frames;
  s.snmp_ip = v.SNMP_IP;
  s.system_name = v.SNMP_Name;
  s.contact = v.SNMP_Contact;
  s.location = v.SNMP_Location;
  s.snmp_flags = v.SNMP_Flags;
  s.v3_user = v.SNMP_User;
  s.v3_auth_pass = v.SNMP_Auth_Pass;
  // The block keeps no mark of a hexadecimal privacy key: the field reads as a pass phrase.
  s.v3_privacy = v.SNMP_Privacy;
  return s;
}

}  // namespace

Result<Twin_Banks> read_twin_banks(std::string_view bank1, std::string_view bank2) {
  if (Status s = check_bank1(bank1); !s) return Result<Twin_Banks>::failure("bank1: " + s.error(),
                                                                                    s.error_kind());
  if (Status s = check_bank2(bank2, bank1); !s) return Result<Twin_Banks>::failure("bank2: " + s.error(),
                                                                                           s.error_kind());
  const Settings_Block block = Get_Settings_Block(bank1);
  Twin_Banks banks;
  banks.settings = read_settings(block);
  // Reads and writes share bank2, told apart by the service code, and each list keeps the bank's
  // order. The bound leaves out a tail shorter than one record.
  for (std::size_t i = 0; i + kRecordSize <= bank2.size(); i += kRecordSize) {
    const BACnet_Record rec = get_bacnet_record(at(bank2, i));
    (rec.Service == kWritePropertyService ? banks.bacnet_writes : banks.bacnet_reads).push_back(rec);
  }
  for (std::uint32_t i = 0; i < block.SNMP_Read_Count; ++i)
    banks.snmp_reads.push_back(get_snmp_record(at(bank1, kSettingsBlockSize + i * kRecordSize)));
  // The write table starts at a fixed offset, after the full space of the read table, however few
  // read rows are in use.
  for (std::uint32_t i = 0; i < block.SNMP_Write_Count; ++i)
    banks.snmp_writes.push_back(get_snmp_record(at(bank1, kSettingsBlockSize + kSNMPTableBytes + i * kRecordSize)));
  return banks;
}

}  // namespace mosaicor::twin
