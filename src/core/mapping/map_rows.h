#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/mapping/byte_map.h"
#include "core/project/project_documents.h"

namespace mosaicor {

// The part of bits [first_bit, first_bit + bit_count) that lies inside the shared array.
BitSpan array_part(int first_bit, int bit_count);

// Where a compiled row sits in the shared array, as the gateway takes it: a BACnet record
// covers NByte whole bytes from its position, NByte 0 the single start bit of that byte;
// an SNMP record covers NumBits bits from its start bit (String sizes are compiled in bits).
struct RowBits {
  int first_bit = 0;
  int bit_count = 0;
};
RowBits bacnet_record_bits(const BACnet_Record& rec);
RowBits snmp_record_bits(const TSNMP_Rec& rec);

// The rows the compiler turns into records, with the array bits they cover: the enabled
// BACnet rows of the tables in use for the BACnet type (at most 1,024 in all), the enabled
// SNMP rows (at most 256 a table). Positions, start bits and sizes are read as the
// compiler reads them: NByte whole bytes from the position, NByte 0 the one start bit;
// NumBits bits from the start bit for Int, NumBits bytes for String.
std::vector<MapRow> bacnet_map_rows(const BACnetAccessDocument& doc, int bacnet_type);
std::vector<MapRow> snmp_map_rows(const SnmpTrapDocument& doc);

// The map is drawn from the BACnet type of ParGen.xml, BACnet_Master_Access.xml (none when
// it is missing) and SNMP_Trap.xml (a missing file has no rows). A document that cannot be
// read gives its name and the reader's message.
Status map_documents_status(const Project_Documents& docs);

// The map of the documents' rows: BACnet rows first, then SNMP rows; the documents were
// read (map_documents_status).
ByteMap byte_map_of(const Project_Documents& docs);

// The map of a project's documents, or the failure of map_documents_status.
Result<ByteMap> load_byte_map(const Project_Documents& docs);
Result<ByteMap> load_byte_map(const std::string& project_folder);

}  // namespace mosaicor
