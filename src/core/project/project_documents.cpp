#include "core/project/project_documents.h"

#include <filesystem>

#include "core/common/paths.h"
#include "core/project/project_files.h"

namespace mosaicor {

int Project_Documents::bacnet_type() const { return par_gen_read ? bacnet_type_of(par_gen) : 0; }

Mstp_Line Project_Documents::mstp_line() const { return par_gen_read ? mstp_line_of(par_gen) : Mstp_Line{}; }

// 47808 (0xBAC0) is the standard BACnet/IP port; it passes through bacnet_network_port just as a
// port from the document does.
int Project_Documents::bacnet_port() const {
  return bacnet_network_port(par_gen_read ? bacnet_port_of(par_gen) : 47808);
}

int Project_Documents::table_map_type() const {
  return par_gen_read ? map_type_of(par_gen, Map_Type_Rule::Project) : 1;
}

Project_Documents load_project_documents(const Project_Document_Paths& paths) {
  Project_Documents docs;
  // Stamped before the read: a file replaced in between makes a later save refuse rather than
  // pass unseen.
  docs.bacnet_stamp = stamp_of_file(paths.bacnet_access);
  docs.snmp_stamp = stamp_of_file(paths.snmp_trap);
  if (auto par_gen = ParGen_Document::load(paths.par_gen)) docs.par_gen = std::move(*par_gen);
  else docs.par_gen_read = par_gen.status();

  // An absent document is allowed (a project without BACnet rows); an entry that is there but
  // leads nowhere (a link loop, a dangling link) is a document that cannot be read.
  std::error_code ec;
  if (!paths.bacnet_access.empty() &&
      std::filesystem::symlink_status(file_path(paths.bacnet_access), ec).type() != std::filesystem::file_type::not_found) {
    if (auto bacnet = BACnetAccessDocument::load_file(paths.bacnet_access)) docs.bacnet.emplace(std::move(*bacnet));
    else docs.bacnet_read = bacnet.status();
  }

  if (auto snmp = read_snmp_trap_document(paths.snmp_trap)) docs.snmp = std::move(*snmp);
  else docs.snmp_read = snmp.status();
  return docs;
}

Project_Documents load_project_documents(const std::string& project_folder) {
  return load_project_documents({document_path(project_folder, kParGenFile),
                                 document_path(project_folder, kBACnetAccessFile),
                                 document_path(project_folder, kSNMPTrapFile)});
}

}  // namespace mosaicor
