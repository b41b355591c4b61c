#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/monitoring/snmp_exporter_config.h"

namespace mosaicor {

// Nagios (and Icinga 1) object definitions for the gateway's SNMP read objects: a host per
// module (GATEWAY_ADDRESS and its SNMP port to fill in), one check command on the
// monitoring plugins' check_snmp, and a service per read object with its OID, label, unit
// and the multiplier that gives the engineering value. Communities are written as they are
// (the file is its owner's alone); SNMPv3 pass phrases never: they are the $USER11$ and
// $USER12$ macros of resource.cfg. Refused when a community or user holds a character
// Nagios' arguments cannot carry (anything but ASCII letters, digits, '-', '_' and '.').
Result<std::string> nagios_objects(const std::vector<Exporter_Module>& modules);

}  // namespace mosaicor
