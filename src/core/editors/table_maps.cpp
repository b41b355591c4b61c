#include "editors/table_maps.h"

#include "mapping/map_rows.h"

namespace mosaicor {

ByteMap bacnet_tables_map(const BACnetAccessTables& tables) {
  // Through the document text, so the rows are read exactly as the saved file will be.
  const auto doc = BACnetAccessDocument::load_text(
      bacnet_access_xml(read_rows_to_save(tables), write_rows_to_save(tables)));
  if (!doc) return compute_byte_map({});
  return compute_byte_map(bacnet_map_rows(*doc, tables.bacnet_type));
}

ByteMap snmp_tables_map(const SnmpTables& tables) {
  return compute_byte_map(snmp_map_rows(snmp_tables_document(tables)));
}

}  // namespace mosaicor
