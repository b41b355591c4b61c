#include "core/editors/project_validation.h"

#include "core/project/project_files.h"
#include "core/editors/communication_form.h"
#include "core/editors/communication_validation.h"
#include "core/mapping/byte_map_text.h"
#include "core/mapping/map_rows.h"

namespace mosaicor {

// As the window does at its first opening: creation defaults, then the document.
Status validate_communication_document(const Project_Documents& docs) {
  if (!docs.par_gen_read) return docs.par_gen_read;
  Communication_Form form;
  load_communication_form(form, docs.par_gen);
  return Controllo_Dati(form);
}

Status validate_communication_document(const std::string& project_folder) {
  return validate_communication_document(load_project_documents(project_folder));
}

Status validate_bacnet_document(const std::string& project_folder) {
  return validate_bacnet_document(load_project_documents(project_folder));
}

Status validate_snmp_document(const std::string& project_folder) {
  return validate_snmp_document(load_project_documents(project_folder));
}

Project_Validation validate_project(const std::string& project_folder) {
  return validate_project(load_project_documents(project_folder));
}

Project_Validation validate_project(const Project_Documents& docs) {
  Project_Validation result;
  result.communication = validate_communication_document(docs);
  result.bacnet = validate_bacnet_document(docs);
  result.snmp = validate_snmp_document(docs);
  const std::pair<const char*, const Status&> checks[] = {
      {"communication", result.communication}, {"bacnet", result.bacnet}, {"snmp", result.snmp}};
  for (const auto& [name, check] : checks) {
    result.text += std::string(name) + ": " + (check ? std::string("OK") : check.error()) + "\n";
    // A document that cannot be read outweighs a refusal.
    const bool unread = !check && is_file_failure(check.error_kind());
    if (!check && (result.status || (unread && !is_file_failure(result.status.error_kind())))) result.status = check;
  }
  // The same warnings as OK in the windows; a document or map that cannot be read was
  // reported above.
  if (docs.par_gen_read) {
    Communication_Form form;
    load_communication_form(form, docs.par_gen);
    for (std::string& warning : communication_warnings(form)) result.warnings.push_back(std::move(warning));
  }
  if (const Result<ByteMap> map = load_byte_map(docs); map) {
    if (std::string warning = past_end_warning(*map); !warning.empty()) result.warnings.push_back(std::move(warning));
    // Rows of one side that meet: allowed, but after imports and pastes mostly an accident.
    for (std::string& line : own_side_lines(*map)) result.warnings.push_back(std::move(line));
  }
  return result;
}

}  // namespace mosaicor
