#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"

namespace mosaicor {

// What `mosaicor-cli monitoring` and the program's "Monitoring..." write.
struct Monitoring_Request {
  std::string project_folder;
  std::string prometheus_file;         // snmp.yml; empty: not written
  std::string csv_file;                // the point list; empty: not written
  std::vector<std::string> ede_files;  // where the units of the objects come from
};

// Reads the project's saved documents (and the EDE files), writes the files and gives the
// names of the modules. snmp.yml is its owner's alone: it may hold SNMPv3 pass phrases.
Result<std::vector<std::string>> Write_Monitoring_Files(const Monitoring_Request& request);

}  // namespace mosaicor
