#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/monitoring/snmp_exporter_config.h"

namespace mosaicor {

// What `mosaicor-cli monitoring` and the program's "Monitoring..." write.
struct Monitoring_Request {
  std::string project_folder;
  std::string prometheus_file;         // snmp.yml; empty: not written
  std::string csv_file;                // the point list; empty: not written
  std::vector<std::string> ede_files;  // where the units of the objects come from
  std::string job_file;                // Prometheus scrape jobs; empty: not written
  std::string alerts_file;             // Prometheus alerting rules; empty: not written
  std::string nagios_file;             // Nagios / Icinga objects; empty: not written
  std::string zabbix_file;             // Zabbix 6.0 template; empty: not written
  // MIB names of the read objects that move on a live device; none: those Connect marked
  // in the project (heartbeat_mark.h), if any.
  std::vector<std::string> heartbeats;
  std::string stale_after = "15m";     // how long a heartbeat may stand still
  char csv_separator = ',';            // ',' or ';' (monitoring_csv)
  std::string module_name;             // empty: module_name_of_project of the folder
  Exporter_Layout layout = Exporter_Layout::V0_23;
};

// The EDE files in a project folder (files ending in .csv that read as EDE files), sorted by
// name: where the program's "Monitoring..." takes the units of the objects from.
std::vector<std::string> project_ede_files(const std::string& project_folder);

// The texts of the monitoring files and the names of the modules.
struct Monitoring_Output {
  std::vector<std::string> module_names;
  std::string prometheus_yaml;
  std::string job_yaml;
  std::string alerts_yaml;
  std::string nagios_cfg;
  std::string zabbix_yaml;
  std::string csv;
};

// Each file a request may name and the text of the output that goes into it, in the order
// they are written: the one list of the monitoring files.
struct Monitoring_File {
  std::string Monitoring_Request::*path;
  std::string Monitoring_Output::*text;
};
inline constexpr Monitoring_File kMonitoringFiles[] = {
    {&Monitoring_Request::prometheus_file, &Monitoring_Output::prometheus_yaml},
    {&Monitoring_Request::csv_file, &Monitoring_Output::csv},
    {&Monitoring_Request::job_file, &Monitoring_Output::job_yaml},
    {&Monitoring_Request::alerts_file, &Monitoring_Output::alerts_yaml},
    {&Monitoring_Request::nagios_file, &Monitoring_Output::nagios_cfg},
    {&Monitoring_Request::zabbix_file, &Monitoring_Output::zabbix_yaml},
};

// Reads the project's saved documents (and the EDE files) and gives the files' texts. A
// document that cannot be read or is damaged gives the reader's own kind of failure; a
// module name that is no identifier (is_module_name), a heartbeat that is no read object
// (one of the project's mark says so and how to mend it)
// and a login Nagios cannot carry (when its file is asked for) are refused.
Result<Monitoring_Output> monitoring_output(const Monitoring_Request& request);

// monitoring_output, then the files the request names. Every one is its owner's alone:
// snmp.yml may hold SNMPv3 pass phrases, and they list the communities.
Result<std::vector<std::string>> Write_Monitoring_Files(const Monitoring_Request& request);

}  // namespace mosaicor
