#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/compiler/compile_state.h"
#include "core/project/snmp_trap_document.h"

// The SNMP pass (Clear_SNMP_Records, Read_SNMP_Trap, Put_SNMP_Records) is declared in
// compiler/passes.h; these are its parts that tests and the dump reuse.
namespace mosaicor {

// Flag bits of TSNMP_Rec::Flags.
inline constexpr std::uint8_t kSnmpTrapOnChange = 0x01;
inline constexpr std::uint8_t kSnmpTrapOnCommand = 0x02;
inline constexpr std::uint8_t kSnmpTrapOnTimer = 0x04;
inline constexpr std::uint8_t kSnmpTypeInt = 0x08;

// The conversion code of a text already trimmed and upper-cased: "FLOAT" 1, "FLOAT * 10" 2,
// "FLOAT * 100" 3, anything else 0.
std::uint8_t Conversion_Code(std::string_view text);

// The rule the pass takes rows by: Enable, upper-cased, is "Y" (a missing Enable is not).
bool snmp_row_enabled(const SnmpDocRow& row);

// One enabled row of a table compiled as the pass does it; write rows carry no trap data.
TSNMP_Rec compile_snmp_row(const SnmpDocRow& row, SnmpTable table);

// The 48-byte bank image of a record, little-endian.
void put_snmp_record(const TSNMP_Rec& rec, std::uint8_t* out);
TSNMP_Rec get_snmp_record(const std::uint8_t* in);

}  // namespace mosaicor
