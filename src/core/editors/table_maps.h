#pragma once
#include "core/editors/bacnet_tables.h"
#include "core/editors/snmp_tables.h"
#include "core/mapping/byte_map.h"

namespace mosaicor {

// The byte map of a window's tables as OK would save them, before they are saved: the
// rows the compiler would take, with the array bits they cover.
ByteMap bacnet_tables_map(const BACnetAccessTables& tables);
ByteMap snmp_tables_map(const SnmpTables& tables);
// Both windows' tables in one map, BACnet rows first, as byte_map_of orders a project's.
ByteMap tables_map(const BACnetAccessTables& bacnet, const SnmpTables& snmp);

}  // namespace mosaicor
