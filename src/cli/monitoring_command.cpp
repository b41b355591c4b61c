// mosaicor-cli monitoring PROJECT_DIR --prometheus OUT.yml [--csv OUT.csv] [--ede FILE...]:
// the monitoring side of the project's SNMP objects: snmp_exporter modules (readable by their
// owner only: they may hold SNMPv3 pass phrases) and the point list as CSV; the units come
// from the EDE files of the devices. Prints the module names. Exit 0 written, 1 refused
// (nothing to monitor, no SNMP version), 2 a document cannot be read or a file written.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/project_folder_check.h"
#include "core/monitoring/monitoring_files.h"

namespace mosaicor::cli {
namespace {

int run_monitoring(const Monitoring_Request& request) {
  if (!project_folder_exists(request.project_folder)) return kExitUnreadable;
  const auto modules = Write_Monitoring_Files(request);
  if (!modules) {
    std::cerr << modules.error() << "\n";
    return exit_code_for(modules.error_kind(), Failure_Codes::Unreadable_Apart);
  }
  for (const std::string& name : *modules) std::cout << "module: " << name << "\n";
  return kExitOk;
}

}  // namespace

void add_monitoring_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("monitoring", "Write the monitoring side: snmp_exporter modules and a point list");
  auto request = std::make_shared<Monitoring_Request>();
  cmd->add_option("PROJECT_DIR", request->project_folder, "Project folder")->required();
  cmd->add_option("--prometheus", request->prometheus_file, "snmp_exporter configuration to write (snmp.yml)")->required();
  cmd->add_option("--csv", request->csv_file, "Point list to write as CSV");
  cmd->add_option("--ede", request->ede_files, "EDE files of the devices, for the units of the objects");
  cmd->callback([request, &exit_code] { exit_code = run_monitoring(*request); });
}

}  // namespace mosaicor::cli
