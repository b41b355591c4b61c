#pragma once
#include <cstdint>
#include <string>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/par_gen.h"
#include "core/project/snmp_trap_document.h"

// The compiler in brief:
//
// - `compiler/compile_state.h`: `Compile_State` (bank type, `Settings_Values`, 1024
//   `BACnet_Record`s and `BACnet_Record_Count`, `SNMP_Read_Table` / `SNMP_Write_Table` of 256
//   `TSNMP_Rec` with their counts and addresses, `Bank1` / `Bank2` buffers with their lengths) and
//   the sizes and addresses (`kRecordSize`, `kSNMPReadAddress`...). `compiler/compile_driver.h`:
//   `Compile_Banks`.
// - `compiler/passes.h` (this header) declares what the driver calls: `Default_Settings`,
//   `Read_ParGen(state, path)`, `Put_Settings_Block(state, position)` (defined in
//   `compiler/settings_block.cpp` and `compiler/read_par_gen.cpp`), `Clear_BACnet_Records`,
//   `Load_BACnet_Records(state, path)`, `Write_BACnet_Records(state, offset)` (defined in
//   `compiler/bacnet_records.cpp`) and `Clear_SNMP_Records`, `Read_SNMP_Trap(state, path)`,
//   `Put_SNMP_Records(state, offset)` (defined in `compiler/snmp_records.cpp`).
// - `compiler/compile_driver.h`: `Compile_Banks(state, docs)` over a `Project_Documents` (or a
//   project folder); the passes take the loaded documents (`Read_ParGen(state, doc)`,
//   `Load_BACnet_Records(state, doc)`, `Read_SNMP_Trap(state, doc)`), their path overloads read the
//   file first.
// - `editors/project_validation.h`: `validate_bacnet_document(docs)` and
//   `validate_snmp_document(docs)` (or a project folder) feed `mosaicor-cli validate`.
// - `compiler/bank_dump.h`: `dump_bacnet_records_json(bank2)` and `dump_snmp_table_json(table,
//   count)` feed `mosaicor-cli dump` (JSON array text; empty string leaves the entry out).
// - `compiler/text_field.h`: `Text_Field_Bytes(text, width)`, a text as one byte per character cut
//   at its field's width, for every text field of the banks.
// - `common/little_endian.h`: `put_le16`, `put_le32`, `put_text`, `get_le16`, `get_le32` for every
//   number and text written into or read from a bank.
// - `compiler/settings_block.h`: the block's layout; `Put_Settings_Block` writes it,
//   `Get_Settings_Block` (a `Settings_Block`: the values, the table counts and addresses, the
//   stored checksum) is its one reader, for the bank dump, the twin (`twin/twin_banks.cpp`) and the
//   device's checks and summary (`twin/bank_check.cpp`); `bacnet_type_flag::IP`, `MSTP`, `Type_2`
//   name the type flags at offset 96. One round-trip test (`SettingsBlockReadBack` in
//   `tests/core/compiler/settings_block_test.cpp`) guards every reader.

// Every pass that Compile_Banks calls, in its fixed order. The settings pass lives in
// compiler/settings_block.cpp and compiler/read_par_gen.cpp (the block's layout and its
// reader in compiler/settings_block.h), the BACnet pass in compiler/bacnet_records.cpp, the
// SNMP pass in compiler/snmp_records.cpp.
namespace mosaicor {

// Every settings value to its default, BACnet_Table_Address to 0x52000.
void Default_Settings(Compile_State& state);

// Bank_Type 0, the fixed values 52 and 98, BACnet_Table_Address 0x52000; then, when the
// file at `par_gen_path` exists, its keys into the settings and Bank_Type. A document that
// is not well-formed XML: the reader's message, nothing changed.
Status Read_ParGen(Compile_State& state, const std::string& par_gen_path);
// The same from a loaded document (one that does not exist: the defaults above).
void Read_ParGen(Compile_State& state, const ParGen_Document& doc);

// Writes the 2048-byte block with its checksum into state.Bank1 at `position`; returns
// `position` + 2048.
std::int32_t Put_Settings_Block(Compile_State& state, std::int32_t position);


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
