#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/snmp_tables.h"

namespace mosaicor {

// A BACnet read row chosen as its device's heartbeat (a value that moves on a live device),
// with the SNMP read object that serves it: the name the monitoring side watches.
struct Heartbeat_Row {
  int row = 0;         // BACnet read row, from 1
  std::string device;  // its address cell
  std::string name;    // the Description of the SNMP read row reading its bytes
};

// The SNMP read objects serving the read rows `rows` of connected tables: the SNMP read row
// on exactly the row's bytes, else the first one reading any of them. Refused (with the
// row) when a row is no enabled read row or no SNMP read row reads it.
Result<std::vector<Heartbeat_Row>> heartbeat_rows(const BACnetAccessTables& bacnet, const SnmpTables& snmp,
                                                  const std::vector<int>& rows);

}  // namespace mosaicor
