#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/monitoring/monitoring_points.h"
#include "core/project/par_gen.h"

namespace mosaicor {

// How the exporter asks the gateway: SNMPv3 with the settings' user when version 3 is on
// (the user reaches every object), else v2c (or v1) with a read object's community.
struct Exporter_Auth {
  int version = 2;
  std::string community;
  std::string user;
  int security_level = 0;  // Security_Level_Code
  int auth_mode = 0;       // Auth_Mode_Code
  int priv_mode = 0;       // Priv_Mode_Code
  std::string auth_pass;
  std::string priv_pass;
};

// One module of snmp_exporter's configuration: the read objects one login reaches.
struct Exporter_Module {
  std::string name;
  Exporter_Auth auth;
  std::vector<Monitoring_Point> points;
};

// The modules for the read objects: "gw48153" for one login; with v1/v2c and read objects of
// several communities one module each, "gw48153_" and the community in lower case.
// Refused when the settings enable no SNMP version or there is no read object.
Result<std::vector<Exporter_Module>> exporter_modules(const ParGen_Document& settings,
                                                      const std::vector<Monitoring_Point>& points);

// snmp_exporter 0.21's snmp.yml: per module the walk of the read objects' node, the metrics
// (named after the MIB names, numeric OIDs; gauges for Int objects, DisplayString for
// String objects whose BACnet side is a Character String, OctetString for other bytes) and
// the login. 0.21 scales nothing: a scaled value is exported raw and
// its help text says by how much it is multiplied.
std::string snmp_exporter_yaml(const std::vector<Exporter_Module>& modules);

}  // namespace mosaicor
