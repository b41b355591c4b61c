#include "editors/project_validation.h"

#include "app/workspace.h"
#include "compiler/compile_driver.h"
#include "editors/communication_form.h"
#include "editors/communication_validation.h"

namespace mosaicor {

// As the window does at its first opening: creation defaults, then the document.
Document_Check validate_communication_document(const std::string& project_folder) {
  Communication_Form form;
  if (Status s = load_communication_form(form, join_path(project_folder, kParGenFile)); !s)
    return Document_Check::failure(s.error());
  return Controllo_Dati(form);
}

Project_Validation validate_project(const std::string& project_folder) {
  const std::pair<const char*, Document_Check> checks[] = {
      {"communication", validate_communication_document(project_folder)},
      {"bacnet", validate_bacnet_document(project_folder)},
      {"snmp", validate_snmp_document(project_folder)},
  };
  Project_Validation result;
  for (const auto& [name, check] : checks) {
    std::string r = "OK";
    if (!check) {
      r = check.error();
      result.exit_code = 2;
    } else if (check.value()) {
      r = *check.value();
      if (result.exit_code == 0) result.exit_code = 1;
    }
    result.text += std::string(name) + ": " + r + "\n";
  }
  return result;
}

}  // namespace mosaicor
