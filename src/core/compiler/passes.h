#pragma once
#include <cstdint>
#include <string>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/snmp_trap_document.h"

// The record passes that Compile_Banks calls in its fixed order. The BACnet pass lives in
// compiler/bacnet_records.cpp, the SNMP pass in compiler/snmp_records.cpp.
namespace mosaicor {

// Resets all 1024 BACnet slots (every byte 0, Factor 1.0) and the count.
void Clear_BACnet_Records(Compile_State& state);
// Reads BACnet_Master_Access.xml (`path`) into the slots; uses state.Bank_Type for the
// device addresses. No document: count 0. A document that cannot be read: failure.
Status Load_BACnet_Records(Compile_State& state, const std::string& path);
// The same from a loaded document; null: no document.
void Load_BACnet_Records(Compile_State& state, const BACnetAccessDocument* doc);
// Copies the records into state.Bank2 from `offset`; returns the offset behind them.
std::int32_t Write_BACnet_Records(Compile_State& state, std::int32_t offset);

// Resets both SNMP tables to zero.
void Clear_SNMP_Records(Compile_State& state);
// Reads SNMP_Trap.xml (`path`) into the two tables; sets both counts and both addresses.
// A document that cannot be read or lacks SNMP_Trap_Read / SNMP_Trap_Write: failure.
Status Read_SNMP_Trap(Compile_State& state, const std::string& path);
// The same from a loaded document.
void Read_SNMP_Trap(Compile_State& state, const SnmpTrapDocument& doc);
// Writes the 256 read records then the 256 write records into state.Bank1 from `offset`;
// returns offset + 24576.
std::int32_t Put_SNMP_Records(Compile_State& state, std::int32_t offset);

}  // namespace mosaicor
