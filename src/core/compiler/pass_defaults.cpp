// Stand-ins for the record passes, validations and record decoders that other units define.
// This file forms its own library, linked after the core: a real definition in the core is
// always found first, and these weak ones only fill in while it is missing.
#include <algorithm>

#include "compiler/bank_dump.h"
#include "compiler/passes.h"
#include "editors/project_validation.h"

#define MOSAICOR_STAND_IN __attribute__((weak))

namespace mosaicor {

MOSAICOR_STAND_IN void Clear_BACnet_Records(Compile_State& state) {
  state.BACnet_Records.fill(BACnet_Record{});
  state.BACnet_Record_Count = 0;
}

MOSAICOR_STAND_IN Status Load_BACnet_Records(Compile_State& state, const std::string&) {
  state.BACnet_Record_Count = 0;
  return {};
}

MOSAICOR_STAND_IN std::int32_t Write_BACnet_Records(Compile_State&, std::int32_t offset) {
  return offset;
}

MOSAICOR_STAND_IN void Clear_SNMP_Records(Compile_State& state) {
  state.SNMP_Read_Table.fill(TSNMP_Rec{});
  state.SNMP_Write_Table.fill(TSNMP_Rec{});
}

MOSAICOR_STAND_IN Status Read_SNMP_Trap(Compile_State& state, const std::string&) {
  state.SNMP_Read_Count = 0;
  state.SNMP_Write_Count = 0;
  state.SNMP_Read_Address = kSNMPReadAddress;
  state.SNMP_Write_Address = kSNMPWriteAddress;
  return {};
}

// Empty tables: 512 zero records.
MOSAICOR_STAND_IN std::int32_t Put_SNMP_Records(Compile_State& state, std::int32_t offset) {
  const auto begin = state.Bank1.begin() + offset;
  std::fill(begin, begin + 2 * kSNMPTableBytes, std::uint8_t{0});
  return offset + static_cast<std::int32_t>(2 * kSNMPTableBytes);
}

MOSAICOR_STAND_IN Document_Check validate_bacnet_document(const std::string&) {
  return std::optional<std::string>{};
}

MOSAICOR_STAND_IN Document_Check validate_snmp_document(const std::string&) {
  return std::optional<std::string>{};
}

MOSAICOR_STAND_IN std::string dump_bacnet_records_json(std::span<const std::uint8_t>) {
  return {};
}

MOSAICOR_STAND_IN std::string dump_snmp_table_json(std::span<const std::uint8_t>, std::uint32_t) {
  return {};
}

}  // namespace mosaicor
