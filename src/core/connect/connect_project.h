#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/connect/connect_rows.h"
#include "core/connect/heartbeat_rows.h"

namespace mosaicor {

// Connect on a project folder's saved documents: loads the BACnet and SNMP tables as their
// windows do, connects, and saves both documents only when both tables then pass their
// windows' validation and the byte map shows every connected row meeting its partner.
// Refused (nothing saved) when an option is wrong, the BACnet tables do not pass validation
// before, or saving would lose rows the tables cannot show. With heartbeat rows, their SNMP
// read objects replace the project's heartbeat mark (heartbeat_mark.h) once the tables are
// saved; a heartbeat row that no SNMP read row serves then refuses it all.
struct Connect_Project_Outcome {
  Connect_Outcome outcome;
  std::vector<std::string> notes;  // messages of the loading (a missing ParGen.xml...)
  std::vector<Heartbeat_Row> heartbeats;  // marked (options.heartbeat_rows), in their order
};
Result<Connect_Project_Outcome> connect_project(const std::string& project_folder, const Connect_Options& options);

// The checks both callers make on connected tables before they save them: the validation of
// both tables and the byte map's verdict on the connected rows.
Status check_connected_tables(const BACnetAccessTables& bacnet, const SnmpTables& snmp, const Connect_Outcome& outcome);

}  // namespace mosaicor
