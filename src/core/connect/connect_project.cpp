/*
 * Connects the saved BACnet and SNMP tables of a project folder under one save lock. Both
 * documents are loaded into local tables, connected and checked in memory, and written only after
 * that, so a refusal before the first save leaves the files as they were. The heartbeat mark is
 * written last.
 */
#include "core/connect/connect_project.h"

#include "core/editors/bacnet_validation.h"
#include "core/project/document_saving.h"
#include "core/editors/snmp_validation.h"
#include "core/editors/table_maps.h"
#include "core/project/heartbeat_mark.h"
#include "core/project/project_files.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {

// Stops at the first failure, tables before map. Of several map problems only the first is
// reported.
Status check_connected_tables(const BACnetAccessTables& bacnet, const SnmpTables& snmp, const Connect_Outcome& outcome) {
  if (Status s = Controllo_dati(bacnet); !s) return s;
  if (Status s = Controllo_dati(snmp); !s) return s;
  const std::vector<std::string> problems = connect_map_problems(tables_map(bacnet, snmp), outcome);
  if (!problems.empty()) return Status::failure(problems.front(), Error_Kind::Refused);
  return {};
}

Result<Connect_Project_Outcome> connect_project(const std::string& project_folder, const Connect_Options& options) {
  using R = Result<Connect_Project_Outcome>;
  // Wrong options are refused before the lock is taken or a document is read.
  if (Status s = check_connect_options(options); !s) return R::failure(s);
  const std::string bacnet_path = document_path(project_folder, kBACnetAccessFile);
  const std::string snmp_path = document_path(project_folder, kSNMPTrapFile);
  const std::string par_gen_path = document_path(project_folder, kParGenFile);

  // From the first read to the last write: another save of the project waits (or refuses).
  const Project_Save_Lock lock(project_folder);
  if (!lock.status()) return R::failure(lock.status());
  Connect_Project_Outcome result;
  BACnetAccessTables bacnet;
  const BACnetShowOutcome shown = Show_BACnet_Tables(bacnet, par_gen_path, bacnet_path);
  if (!shown.document) return R::failure(shown.document.error(), Error_Kind::Malformed);
  // The notes reach the caller only on success; a failure below returns its error without them.
  result.notes = shown.messages;
  // Saving writes the tables as loaded, so even one row left out would vanish from the document.
  if (shown.rows_left_out > 0)
    return R::failure(texts::tr_filled(texts::own::kBACnetRowsLeftOut, {std::to_string(shown.rows_left_out)}),
                      Error_Kind::Refused);
  SnmpTables snmp;
  if (Status s = Show_SNMP_Tables(snmp, par_gen_path, snmp_path); !s) return R::failure(s);
  // Checked before connecting too, with a heading line of its own, so that errors already in the
  // tables are told apart from those found after connecting.
  if (Status s = Controllo_dati(bacnet); !s)
    return R::failure(texts::tr(texts::own::kConnectNotValid) + "\n" + s.error(), s.error_kind());

  result.outcome = Connect_With_Heartbeats(bacnet, snmp, options);
  if (!options.heartbeat_rows.empty()) {
    // Runs after connecting, as the SNMP read row serving a heartbeat may have been added just
    // now, and before saving, so a failure here still changes no file.
    auto heartbeats = heartbeat_rows(bacnet, snmp, options.heartbeat_rows);
    if (!heartbeats) return R::failure(heartbeats);
    result.heartbeats = std::move(*heartbeats);
  }
  // With no row connected neither document is rewritten, but heartbeats on rows served earlier are
  // still marked below.
  if (!result.outcome.connected.empty()) {
    if (Status s = check_connected_tables(bacnet, snmp, result.outcome); !s) return R::failure(s);
    // The moved write rows first: should the second save fail, they are only unfed, not in conflict.
    if (Status s = Save_BACnet_Tables(bacnet, bacnet_path); !s) return R::failure(s);
    if (Status s = Save_SNMP_Tables(snmp, snmp_path); !s) return R::failure(s);
  }
  // Without heartbeats an existing mark is left as it is.
  if (!result.heartbeats.empty()) {
    std::vector<std::string> names;
    for (const Heartbeat_Row& h : result.heartbeats) names.push_back(h.name);
    if (Status s = write_heartbeat_mark(project_folder, names); !s) return R::failure(s);
  }
  return result;
}

}  // namespace mosaicor
