#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/connect/connect_rows.h"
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

// A list of read rows such as "r5,r12" (the rows of parse_connect_rows; no write row) into
// options.heartbeat_rows; an empty text names none.
Status parse_heartbeat_rows(std::string_view text, Connect_Options& options);

// Connect_To_SNMP with the heartbeat rows of `options` among the chosen rows: a heartbeat row
// that is not yet connected is connected; one that is already is not listed as left out
// (it was not asked for).
Connect_Outcome Connect_With_Heartbeats(BACnetAccessTables& bacnet, SnmpTables& snmp, const Connect_Options& options);

// The SNMP read objects serving the read rows `rows` of connected tables: the SNMP read row
// on exactly the row's bytes, else the first one reading any of them. Refused (with the
// row) when a row is no enabled read row or no SNMP read row reads it.
Result<std::vector<Heartbeat_Row>> heartbeat_rows(const BACnetAccessTables& bacnet, const SnmpTables& snmp,
                                                  const std::vector<int>& rows);

// The summary's lines for the marked heartbeats (text table, one line each).
std::string heartbeat_summary(const std::vector<Heartbeat_Row>& heartbeats);

}  // namespace mosaicor
