#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/project/project_documents.h"

namespace mosaicor {

// One document checked as its window checks it on OK, after loading it as the window
// does: success when every rule passes; a refusal (Error_Kind::Refused) with the exact
// text of the error box of the first failing rule; or the reader's failure when the
// document cannot be read.
Status validate_communication_document(const Project_Documents& docs);  // ParGen.xml
Status validate_bacnet_document(const Project_Documents& docs);  // BACnet_Master_Access.xml
Status validate_snmp_document(const Project_Documents& docs);    // SNMP_Trap.xml
// The same for the documents of a project folder.
Status validate_communication_document(const std::string& project_folder);
Status validate_bacnet_document(const std::string& project_folder);
Status validate_snmp_document(const std::string& project_folder);

struct Project_Validation {
  std::string text;  // "communication: R\nbacnet: R\nsnmp: R\n", R = OK or the message
  Status communication, bacnet, snmp;  // each document's own verdict, as `text` says them
  // The first document that cannot be read, else the first refusal, else success.
  Status status;
  // What the windows warn about on OK without refusing (rows past the end of the shared
  // array, rows of one side that meet, one line each...): reported, no failure.
  std::vector<std::string> warnings;
};

// The three checks above; a document that cannot be read shows the reader's message.
Project_Validation validate_project(const Project_Documents& docs);
Project_Validation validate_project(const std::string& project_folder);

}  // namespace mosaicor
