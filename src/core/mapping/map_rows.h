#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "compiler/compile_state.h"
#include "mapping/byte_map.h"
#include "project/bacnet_access_document.h"
#include "project/snmp_trap_document.h"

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

// The saved documents the map of a project folder is drawn from: the BACnet type from
// ParGen.xml (0 when it is missing), BACnet_Master_Access.xml (none when it is missing) and
// SNMP_Trap.xml (a missing file has no rows).
struct MapDocuments {
  int bacnet_type = 0;
  std::optional<BACnetAccessDocument> bacnet;
  SnmpTrapDocument snmp;
};
// A document that cannot be read gives its name and the reader's message.
Result<MapDocuments> load_map_documents(const std::string& project_folder);

// The map of the documents' rows: BACnet rows first, then SNMP rows.
ByteMap byte_map_of(const MapDocuments& docs);

// The map of a project folder from its saved documents (the two above).
Result<ByteMap> load_byte_map(const std::string& project_folder);

}  // namespace mosaicor
