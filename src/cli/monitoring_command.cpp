// mosaicor-cli monitoring PROJECT_DIR --prometheus OUT.yml [--csv OUT.csv] [--ede FILE...]
// [--module NAME] [--exporter-layout 0.21|0.23] [--prometheus-job OUT.yml]:
// the monitoring side of the project's SNMP objects: snmp_exporter modules and the point
// list as CSV (both readable by their owner only: they may hold SNMPv3 pass phrases and
// they list the communities); the units come from the EDE files of the devices. "-" writes
// a file to standard output; the module names go to standard error, so that a pipe gets
// the file alone. Exit 0 written, 1 refused (nothing to monitor, no SNMP version, a
// Description that cannot name an object), 2 a document cannot be read or is damaged, or
// a file cannot be written.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output_file.h"
#include "cli/project_folder_check.h"
#include "core/monitoring/monitoring_files.h"

namespace mosaicor::cli {
namespace {

struct Monitoring_Args {
  Monitoring_Request request;
  std::string separator = ",";
  std::string layout = "0.23";
};

int fail(const std::string& message, int code) {
  std::cerr << "mosaicor-cli monitoring: " << message << "\n";
  return code;
}

int run_monitoring(Monitoring_Args& args) {
  Monitoring_Request& request = args.request;
  int to_standard_output = 0;
  for (const Monitoring_File& f : kMonitoringFiles) to_standard_output += request.*f.path == kStandardOutput;
  if (to_standard_output > 1)
    return fail("only one of the files can go to standard output (-)", kExitFailed);
  request.layout = args.layout == "0.21" ? Exporter_Layout::V0_21 : Exporter_Layout::V0_23;
  if (!project_folder_exists(request.project_folder)) return kExitUnreadable;
  request.csv_separator = args.separator.front();
  const auto out = monitoring_output(request);
  if (!out) return fail(out.error(), exit_code_for(out.error_kind(), Failure_Codes::Unreadable_Apart));
  for (const Monitoring_File& f : kMonitoringFiles)
    if (const std::string& file = request.*f.path; !file.empty())
      if (Status s = write_output(file, (*out).*f.text, FileAccess::OwnerOnly); !s) return fail(s.error(), kExitUnreadable);
  for (const std::string& name : out->module_names) std::cerr << "module: " << name << "\n";
  return kExitOk;
}

}  // namespace

void add_monitoring_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("monitoring", "Write the monitoring side: snmp_exporter modules, scrape jobs, alert rules, Zabbix and Nagios files, a point list");
  cmd->footer(exit_code_help(
      {{kExitOk, "the files are written"},
       {kExitFailed, "refused: nothing to monitor, no SNMP version, a Description that cannot name an object"},
       {kExitUnreadable, "the folder, a document or an EDE file cannot be read or is damaged, or a file cannot be written"}}));
  auto args = std::make_shared<Monitoring_Args>();
  Monitoring_Request& request = args->request;
  cmd->add_option("PROJECT_DIR", request.project_folder, "Project folder")->required();
  cmd->add_option("--prometheus", request.prometheus_file,
                  "snmp_exporter configuration to write (snmp.yml; - for standard output)")
      ->required();
  cmd->add_option("--csv", request.csv_file, "Point list to write as CSV (- for standard output)");
  cmd->add_option("--csv-separator", args->separator,
                  "Cell separator of the CSV: , (the default) or ; (what German and Italian spreadsheets open as columns)")
      ->check(CLI::IsMember({",", ";"}));
  cmd->add_option("--prometheus-job", request.job_file,
                  "Prometheus scrape jobs to write, with labels and unit names for the metrics (- for standard output)");
  cmd->add_option("--alerts", request.alerts_file,
                  "Prometheus alerting rules to write: the gateway down, and a device whose heartbeat stands still "
                  "(- for standard output)");
  cmd->add_option("--heartbeat", request.heartbeats,
                  "MIB name of a read object whose value moves on a live device (one per device: a clock, a counter; "
                  "default: those connect --heartbeat marked)");
  cmd->add_option("--stale-after", request.stale_after, "How long a heartbeat may stand still (a Prometheus duration; 15m)");
  cmd->add_option("--nagios", request.nagios_file,
                  "Nagios / Icinga objects to write: a check_snmp service per read object (- for standard output)");
  cmd->add_option("--zabbix", request.zabbix_file,
                  "Zabbix 6.0 template to write: an SNMP item per read object, a trigger per heartbeat "
                  "(- for standard output)");
  cmd->add_option("--module", request.module_name,
                  "Module name (default: the project folder's name as an identifier); also the metrics' prefix");
  cmd->add_option("--exporter-layout", args->layout,
                  "snmp.yml for snmp_exporter 0.23 and later (the default: auths apart, scaled metrics) or 0.21 "
                  "(Debian 12's prometheus-snmp-exporter)")
      ->check(CLI::IsMember({"0.21", "0.23"}));
  cmd->add_option("--ede", request.ede_files, "EDE files of the devices, for the units of the objects");
  cmd->callback([args, &exit_code] { exit_code = run_monitoring(*args); });
}

}  // namespace mosaicor::cli
