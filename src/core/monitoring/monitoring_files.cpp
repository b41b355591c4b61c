#include "core/monitoring/monitoring_files.h"

#include "core/common/atomic_file.h"
#include "core/mapping/map_rows.h"
#include "core/mib/snmp_mib.h"
#include "core/monitoring/monitoring_points.h"
#include "core/monitoring/snmp_exporter_config.h"
#include "core/project/ede_reader.h"
#include "core/project/par_gen.h"
#include "core/project/project_documents.h"
#include "core/project/project_files.h"

namespace mosaicor {

Result<std::vector<std::string>> Write_Monitoring_Files(const Monitoring_Request& request) {
  using R = Result<std::vector<std::string>>;
  const Project_Documents docs = load_project_documents(request.project_folder);
  if (Status s = map_documents_status(docs); !s) return R::failure(s);
  if (const Status& settings = docs.par_gen_read; !settings)
    return R::failure(std::string(kParGenFile) + ": " + settings.error(), settings.error_kind());
  // The metrics are named after the MIB's objects: a name that cannot be one is refused.
  if (Status s = check_mib_objects(mib_objects(docs.snmp)); !s) return R::failure(s);
  Unit_Codes units;
  for (const std::string& file : request.ede_files) {
    const auto ede = Load_EDE_File(file);
    if (!ede) return R::failure(file + ": " + ede.error(), ede.error_kind());
    add_ede_units(*ede, units);
  }
  const std::vector<Monitoring_Point> points = monitoring_points(docs, units);
  const auto modules = exporter_modules(docs.par_gen, points);
  if (!modules) return R::failure(modules);
  if (!request.prometheus_file.empty())
    if (Status s = write_file_atomically(request.prometheus_file, snmp_exporter_yaml(*modules), FileAccess::OwnerOnly); !s)
      return R::failure(s);
  if (!request.csv_file.empty())
    if (Status s = write_file_atomically(request.csv_file, monitoring_csv(points)); !s) return R::failure(s);
  std::vector<std::string> names;
  for (const Exporter_Module& m : *modules) names.push_back(m.name);
  return names;
}

}  // namespace mosaicor
