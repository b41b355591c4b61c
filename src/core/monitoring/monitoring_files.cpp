/*
 * Turns a project folder into the texts of the monitoring files and writes those that were asked
 * for. The saved documents and the EDE units become one list of points, the points become modules
 * with a login, and the Prometheus, Zabbix and Nagios texts are made from the same modules, so
 * their names agree. Checks run before the texts that depend on them, and the first failure ends
 * the work. Write_Monitoring_Files touches the disk only after monitoring_output has succeeded.
 */
#include "core/monitoring/monitoring_files.h"

#include <algorithm>
#include <filesystem>

#include "core/common/atomic_file.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/editors/ede_import.h"
#include "core/mapping/map_rows.h"
#include "core/mib/snmp_mib.h"
#include "core/monitoring/alert_rules.h"
#include "core/monitoring/monitoring_points.h"
#include "core/monitoring/nagios_config.h"
#include "core/monitoring/zabbix_template.h"
#include "core/monitoring/snmp_exporter_config.h"
#include "core/project/ede_reader.h"
#include "core/project/heartbeat_mark.h"
#include "core/project/par_gen.h"
#include "core/project/project_documents.h"
#include "core/project/project_files.h"

namespace mosaicor {

// A folder that cannot be opened gives an empty list, not an error, because the iterator takes an
// error code and then has no entries.
std::vector<std::string> project_ede_files(const std::string& project_folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file_path(project_folder), ec)) {
    // The extension is compared in lower case, so UNITS.CSV counts too.
    if (!entry.is_regular_file(ec) || lower_ascii(path_text(entry.path().extension())) != ".csv") continue;
    const std::string file = path_text(entry.path());
    if (const auto ede = Load_EDE_File(file); ede && ede->mandatory_line_found) files.push_back(file);
  }
  // The order matters: add_ede_units keeps the first unit it meets for an object, so sorting makes
  // the result independent of the order the file system lists.
  std::sort(files.begin(), files.end());
  return files;
}

Result<Monitoring_Output> monitoring_output(const Monitoring_Request& request) {
  using R = Result<Monitoring_Output>;
  const std::string module =
      request.module_name.empty() ? module_name_of_project(folder_name(request.project_folder)) : request.module_name;
  // The name becomes a YAML key, a job name and the prefix of the metric names, and it is written
  // unquoted in places, so it is checked before anything is built.
  if (!is_module_name(module))
    return R::failure("the module name \"" + module +
                          "\" is no identifier (a lower-case letter first, then lower-case letters, digits and '_')",
                      Error_Kind::Refused);
  const Project_Documents docs = load_project_documents(request.project_folder);
  // Each document's read result is looked at before its content is used, and the message names the
  // file that failed.
  for (const auto& [file, read] : {std::pair{kParGenFile, &docs.par_gen_read}, {kBACnetAccessFile, &docs.bacnet_read},
                                   {kSNMPTrapFile, &docs.snmp_read}})
    if (!*read) return R::failure(std::string(file) + ": " + read->error(), read->error_kind());
  if (Status s = map_documents_status(docs); !s) return R::failure(s);
  // The metrics are named after the MIB's objects: a name that cannot be one is refused.
  if (Status s = check_mib_objects(mib_objects(docs.snmp)); !s) return R::failure(s);
  Unit_Codes units;
  for (const std::string& file : request.ede_files) {
    const auto ede = Load_EDE_File(file);
    if (!ede) return R::failure(file + ": " + ede.error(), ede.error_kind());
    // As the import says it: without a word, the file's units would silently be missing.
    if (!ede->mandatory_line_found) return R::failure(not_an_ede_file_message(file), Error_Kind::Refused);
    add_ede_units(*ede, units);
  }
  const std::vector<Monitoring_Point> points = monitoring_points(docs, units);
  const auto modules = exporter_modules(docs.par_gen, points, module);
  if (!modules) return R::failure(modules);
  Monitoring_Output out;
  for (const Exporter_Module& m : *modules) out.module_names.push_back(m.name);
  out.prometheus_yaml = snmp_exporter_yaml(*modules, request.layout);
  out.job_yaml = prometheus_job_yaml(*modules, module, request.layout);
  // Must come before prometheus_alert_rules, which puts this text into a PromQL range as it is.
  if (!is_prometheus_duration(request.stale_after))
    return R::failure("the time " + request.stale_after + " is no Prometheus duration (such as 15m or 2h)", Error_Kind::Refused);
  // The heartbeats asked for, else those Connect marked in the project.
  std::vector<std::string> heartbeats = request.heartbeats;
  // Heartbeats in the request replace the project's marks; the two lists are not merged. With
  // neither, the alert text holds just the gateway rules.
  const bool marked = heartbeats.empty();
  if (marked) {
    auto mark = read_heartbeat_mark(request.project_folder);
    if (!mark) return R::failure(mark);
    heartbeats = std::move(*mark);
  }
  const auto alerts = prometheus_alert_rules(*modules, module, request.layout, heartbeats, request.stale_after);
  // A marked name may have left the project since it was marked, so that failure names the mark
  // file and the command that renews it.
  if (!alerts)
    return marked ? R::failure(std::string(kHeartbeatFile) + ": " + alerts.error() + " (mark the heartbeats again: connect --heartbeat)",
                               alerts.error_kind())
                  : R::failure(alerts);
  out.alerts_yaml = *alerts;
  out.zabbix_yaml = zabbix_template_yaml(*modules, heartbeats, request.stale_after);
  // Made on request only, because nagios_objects refuses logins the other formats can carry; such
  // a login must not block them.
  if (!request.nagios_file.empty()) {
    const auto nagios = nagios_objects(*modules);
    if (!nagios) return R::failure(nagios);
    out.nagios_cfg = *nagios;
  }
  // The CSV takes the full point list, write objects included, while the modules hold read
  // objects.
  out.csv = monitoring_csv(points, request.csv_separator);
  return out;
}

Result<std::vector<std::string>> Write_Monitoring_Files(const Monitoring_Request& request) {
  using R = Result<std::vector<std::string>>;
  const auto out = monitoring_output(request);
  if (!out) return R::failure(out);
  // A failed write stops the loop: files earlier in kMonitoringFiles have been written by then,
  // later ones have not. An empty path skips its file.
  for (const Monitoring_File& f : kMonitoringFiles)
    if (const std::string& file = request.*f.path; !file.empty())
      if (Status s = write_file_atomically(file, (*out).*f.text, FileAccess::OwnerOnly); !s) return R::failure(s);
  return out->module_names;
}

}  // namespace mosaicor
