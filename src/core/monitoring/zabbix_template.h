#pragma once
#include <string>
#include <vector>

#include "core/monitoring/snmp_exporter_config.h"

namespace mosaicor {

// A Zabbix 6.0 template export (YAML) per module: an SNMP agent item per read object (its
// OID, value type, unit, a multiplier step that gives the engineering value, tags for the
// BACnet device and object), a trigger per heartbeat object that fires when its value has
// not changed for `stale_after` (the gateway holds a row's last good value when its device
// stops answering), and the login as the macros the host's SNMP interface uses:
// {$SNMP_COMMUNITY} with the module's community, or {$SNMPV3_USER} with the user and the
// pass phrases {$SNMPV3_AUTHPASS} and {$SNMPV3_PRIVPASS} left for the team to fill (never a
// pass phrase in the file). The UUIDs are derived from the names, so a file written again
// imports over the first.
std::string zabbix_template_yaml(const std::vector<Exporter_Module>& modules, const std::vector<std::string>& heartbeats,
                                 const std::string& stale_after);

}  // namespace mosaicor
