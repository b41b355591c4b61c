#pragma once
#include <optional>
#include <string>

#include "common/result.h"

namespace mosaicor {

// One document checked as its window checks it on OK, after loading it as the window
// does: nullopt when every rule passes, else the exact text of the error box of the first
// failing rule. A failure means the document could not be read (not well-formed XML).
using Document_Check = Result<std::optional<std::string>>;

// ParGen.xml of the project, through the communication form and Controllo_Dati.
Document_Check validate_communication_document(const std::string& project_folder);
// BACnet_Master_Access.xml, through the BACnet tables and their validation.
Document_Check validate_bacnet_document(const std::string& project_folder);
// SNMP_Trap.xml, through the SNMP tables and their validation.
Document_Check validate_snmp_document(const std::string& project_folder);

struct Project_Validation {
  std::string text;   // "communication: R\nbacnet: R\nsnmp: R\n", R = OK or the message
  int exit_code = 0;  // 0 all OK, 1 a rule failed, 2 a document could not be read
};

// The three checks above; a document that cannot be read shows the reader's message.
Project_Validation validate_project(const std::string& project_folder);

}  // namespace mosaicor
