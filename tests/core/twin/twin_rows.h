/*
 * Builds compiled BACnet and SNMP rows directly, so a test needs no project and no compiler run.
 * The write row starts from the read row and the string row from the integer row, each changing
 * what differs, so a change to a base helper reaches both. Arguments are plain ints cast down to
 * the field widths without a check, so a value that is too large wraps silently.
 */
#pragma once
#include "core/compiler/bacnet_records.h"
#include "core/compiler/snmp_records.h"

// Compiled rows for the twin's tests, with only the fields a case sets.
namespace mosaicor::test {

inline BACnet_Record bacnet_read(int position, int nbyte, int conversion = 0, int start_bit = 0) {
  BACnet_Record r;
  r.Service = kReadPropertyService;
  r.Flags = kFlagBACnetIP;
  r.Position = static_cast<std::uint16_t>(position);
  r.Byte_Count = static_cast<std::uint8_t>(nbyte);
  r.Conversion = static_cast<std::uint8_t>(conversion);
  r.Start_Bit = static_cast<std::uint8_t>(start_bit);
  r.Object_Type = 2;
  r.Property = 85;
  r.Period = 1000;
  return r;
}

inline BACnet_Record bacnet_write(int position, int nbyte, int data_type, int conversion = 0) {
  BACnet_Record r = bacnet_read(position, nbyte, conversion);
  r.Service = kWritePropertyService;
  r.Data_Type = static_cast<std::uint8_t>(data_type);
  // A write row uses Period as its timer, so the read row's 1000 is cleared, leaving OnChange as
  // the only trigger.
  r.Period = 0;
  r.Flags |= kFlagOnChange;
  return r;
}

inline TSNMP_Rec snmp_int(int position, int bit, int bits, int conversion = 0) {
  TSNMP_Rec r;
  r.Position = static_cast<std::uint16_t>(position);
  r.Bit = static_cast<std::uint16_t>(bit);
  r.NumBits = static_cast<std::uint16_t>(bits);
  r.Conversion = static_cast<std::uint8_t>(conversion);
  r.Flags = kSnmpTypeInt;
  return r;
}

inline TSNMP_Rec snmp_string(int position, int bytes) {
  TSNMP_Rec r = snmp_int(position, 0, bytes * 8);
  // A row without kSnmpTypeInt is a String. Its length is still kept in bits.
  r.Flags = 0;
  return r;
}

}  // namespace mosaicor::test
