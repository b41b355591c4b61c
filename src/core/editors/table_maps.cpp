/*
 * Turns the rows the grids would save into byte maps, for one window or for both together. The
 * tables become map rows first, and compute_byte_map then works out the coverage.
 */
#include "core/editors/table_maps.h"

#include "core/mapping/map_rows.h"

namespace mosaicor {

namespace {

std::vector<MapRow> bacnet_rows(const BACnetAccessTables& tables) {
  // Through the document text, so the rows are read exactly as the saved file will be.
  const auto doc = BACnetAccessDocument::load_text(
      bacnet_access_xml(read_rows_to_save(tables), write_rows_to_save(tables)));
  return doc ? bacnet_map_rows(*doc, tables.bacnet_type) : std::vector<MapRow>{};
}

std::vector<MapRow> snmp_rows(const SnmpTables& tables) { return snmp_map_rows(snmp_tables_document(tables)); }

}  // namespace

ByteMap bacnet_tables_map(const BACnetAccessTables& tables) { return compute_byte_map(bacnet_rows(tables)); }

ByteMap snmp_tables_map(const SnmpTables& tables) { return compute_byte_map(snmp_rows(tables)); }

ByteMap tables_map(const BACnetAccessTables& bacnet, const SnmpTables& snmp) {
  // Rows are joined before the map is computed, since a BACnet Read row and an SNMP Write row
  // filling the same bits show up as a conflict only in a common map.
  std::vector<MapRow> rows = bacnet_rows(bacnet);
  std::vector<MapRow> more = snmp_rows(snmp);
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  return compute_byte_map(std::move(rows));
}

}  // namespace mosaicor
