#pragma once
#include <optional>
#include <string>

#include "core/common/file_stamp.h"
#include "core/common/result.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/par_gen.h"
#include "core/project/snmp_trap_document.h"

namespace mosaicor {

// Where a project's three documents are; an empty path is a missing document.
struct Project_Document_Paths {
  std::string par_gen;
  std::string bacnet_access;
  std::string snmp_trap;
};

// A project's documents, each read once: what the compiler, the validators, the byte map
// and the report take. A document that could not be read keeps the reader's failure in its
// `*_read` status, and each use case reports it as it always has (the compiler and the
// validators with the reader's message, the map with the file's name before it).
struct Project_Documents {
  ParGen_Document par_gen;  // does not exist when the file is missing
  Status par_gen_read;
  std::optional<BACnetAccessDocument> bacnet;  // none when the file is missing
  Status bacnet_read;
  SnmpTrapDocument snmp;  // a missing file: two empty tables
  Status snmp_read;
  // The table documents as they were before they were read: a save compares each with the
  // file then (project/document_saving.h). ParGen.xml's window stamps its own.
  File_Stamp bacnet_stamp, snmp_stamp;

  // The one rule each (project/par_gen.h); a ParGen.xml that cannot be read counts as a
  // missing one.
  int bacnet_type() const;      // bacnet_type_of
  int bacnet_port() const;      // where the network features reach devices: bacnet_network_port
  int table_map_type() const;   // the table windows' map type (table_window_map_type)
  Mstp_Line mstp_line() const;  // mstp_line_of
};

Project_Documents load_project_documents(const Project_Document_Paths& paths);
Project_Documents load_project_documents(const std::string& project_folder);

}  // namespace mosaicor
