#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace mosaicor {

// Decodes bank1 (and bank2 when given) into a JSON document: every named field of the
// settings block, the stored and computed checksum and whether they match, the SNMP
// tables and the BACnet records. A wrong size is reported in the document.
struct Bank_Dump {
  std::string json;
  bool sizes_ok = true;     // bank1 is 26624 bytes, bank2 a multiple of 48
  bool checksum_ok = true;  // stored checksum equals the computed one
};
Bank_Dump dump_banks(std::span<const std::uint8_t> bank1,
                     const std::span<const std::uint8_t>* bank2);

// The record decoders. Each returns the JSON text of an array of records, or an empty
// string to leave the entry out.
// `bank2`: all of bank2. `table`: one SNMP table (12288 bytes), `count` its record count
// from the settings block.
std::string dump_bacnet_records_json(std::span<const std::uint8_t> bank2);
std::string dump_snmp_table_json(std::span<const std::uint8_t> table, std::uint32_t count);

}  // namespace mosaicor
