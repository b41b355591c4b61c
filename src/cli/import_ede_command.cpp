// mosaicor-cli import-ede FILE.csv PROJECT_DIR --address ADDR [--network NET --mac MAC]
// [--no-read] [--no-write] [--free-bytes]: appends every object of an EDE file to the project's BACnet
// tables as the import window does (a device behind the router at ADDR: rows that route),
// and saves the document only when both tables then pass the window's validation.
// An object whose size the engineer must enter (a BitString Value) becomes a disabled row
// of NByte 0, named in the summary. Exit 0 saved, 8 saved with such rows, 1 refused
// (address, validation, nothing to import, rows that would be lost), 2 a file cannot be
// read or written.
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/device_route.h"
#include "cli/exit_codes.h"
#include "cli/project_folder_check.h"
#include "core/connect/free_bytes.h"
#include "core/editors/bacnet_validation.h"
#include "core/project/document_saving.h"
#include "core/editors/snmp_tables.h"
#include "core/editors/ede_import.h"
#include "core/project/ede_reader.h"
#include "core/project/project_files.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::cli {
namespace {

struct ImportOptions {
  std::string file;
  std::string folder;
  std::string address;
  Route_Options route;
  bool no_read = false;
  bool no_write = false;
  bool free_bytes = false;  // new write rows on bytes read rows fill go to free bytes
};

// Shared by the load and the save below, so a failure of either file maps to an exit code by the
// same rule.
constexpr Failure_Codes kCodes = Failure_Codes::Unreadable_Apart;

// A validation refusal of a new row names its object and EDE line instead of a table row the
// user never saw: the rule's text without the table prefix and row number.
std::string refusal_message(const std::string& message, const CellPlace& where, const EdeImportOutcome& added,
                            const std::vector<TBACnet_Var>& vars) {
  const TBACnet_Var* v = imported_variable_of(added, vars, where.table, where.row);
  if (!v) return message;
  const std::string prefix = texts::tr(where.table == 0 ? 637 : 646) + std::to_string(where.row);
  const std::string rule = message.starts_with(prefix) ? message.substr(prefix.size()) : message;
  return ede_object_text(*v) + (where.table == 0 ? ", its read row: " : ", its write row: ") + rule;
}

// The rows left disabled for the engineer, one line each.
std::string rows_left_text(const EdeImportOutcome& added, const std::vector<TBACnet_Var>& vars) {
  std::string text = std::to_string(added.rows_left.size()) +
                     " rows left for you, disabled with NByte 0 and taking no bytes: enter the object's size "
                     "(and a free Position), then enable the row\n";
  for (const EdeRowLeft& r : added.rows_left)
    text += "  " + ede_object_text(vars[r.variable]) + ": " + (r.table == 0 ? "read" : "write") + " row " +
            std::to_string(r.row) + "\n";
  return text;
}

int run_import(const ImportOptions& o) {
  const auto route = route_of(o.route);
  if (!route) return std::cerr << route.error() << "\n", kExitFailed;
  if (!project_folder_exists(o.folder)) return kExitUnreadable;
  auto ede = Load_EDE_File(o.file);
  if (!ede) {
    std::cerr << ede.error() << "\n";
    return exit_code_for(ede.error_kind(), kCodes);
  }
  if (!ede->mandatory_line_found) {
    std::cerr << not_an_ede_file_message(o.file) << "\n";
    return kExitFailed;
  }
  if (ede->objects_left_out > 0)
    std::cerr << o.file << ": only the first " << ede->variables.size() << " objects are read; "
              << ede->objects_left_out << " more were left out\n";

  // Another save of the project waits until this one has written (or refuses).
  const Project_Save_Lock lock(o.folder);
  if (!lock.status()) return std::cerr << lock.status().error() << "\n", kExitUnreadable;
  BACnetAccessTables tables;
  const BACnetShowOutcome shown = Show_BACnet_Tables(tables, document_path(o.folder, kParGenFile),
                                                      document_path(o.folder, kBACnetAccessFile));
  if (!shown.document) {
    std::cerr << shown.document.error() << "\n";
    return kExitUnreadable;
  }
  for (const std::string& m : shown.messages) std::cerr << m << "\n";  // the BACnet type note
  if (shown.rows_left_out > 0) {
    std::cerr << "The BACnet document holds " << shown.rows_left_out
              << " rows beyond the 512 of a table; saving would lose them. Nothing saved.\n";
    return kExitFailed;
  }
  if (Status s = check_import_address(o.address, tables.bacnet_type); !s) {
    std::cerr << s.error() << "\n";
    return kExitFailed;
  }

  std::vector<TBACnet_Var> vars = std::move(ede->variables);
  for (TBACnet_Var& v : vars) {
    v.read = !o.no_read;
    v.write = v.commandable && !o.no_write;
  }
  const EdeImportOutcome added =
      import_ede_variables(vars, o.address, tables, *route, Unsized_Objects::Disabled_Size_0);
  std::string placed;
  if (o.free_bytes) {
    SnmpTables snmp;  // their bytes are taken too, where the document can be read
    const bool snmp_read = static_cast<bool>(Show_SNMP_Tables(snmp, document_path(o.folder, kParGenFile),
                                                              document_path(o.folder, kSNMPTrapFile)));
    placed = placement_notice(place_on_free_bytes(tables, snmp_read ? &snmp : nullptr,
                                                  write_rows_on_read_bytes(tables, added.new_write_rows)));
  }
  CellPlace where;
  if (Status s = Controllo_dati(tables, &where); !s) {
    std::cout << refusal_message(s.error(), where, added, vars) << "\n";
    return kExitFailed;
  }
  if (Status s = Save_BACnet_Tables(tables, document_path(o.folder, kBACnetAccessFile)); !s) {
    std::cerr << s.error() << "\n";
    return exit_code_for(s.error_kind(), kCodes);
  }
  std::cout << "read rows added: " << added.read_rows << "\n"
            << "write rows added: " << added.write_rows << "\n" << placed;
  if (const std::string notice = import_left_out_notice(added); !notice.empty())
    std::cout << notice << "\n";
  if (ede->windows_1252_but_utf8) std::cout << texts::tr(texts::own::kEdeReadAsWindows1252) << "\n";
  if (const std::string notice = import_map_notice(added, tables); !notice.empty())
    std::cout << notice << "\n";
  if (const std::size_t on = write_rows_on_read_bytes(tables, added.new_write_rows).size(); on > 0)
    std::cout << on << " new write row(s) sit on bytes read rows fill: each sends its device the value a read row "
                       "reads. Move them to free bytes (import-ede --free-bytes places them there as it imports).\n";
  if (!added.rows_left.empty()) {
    std::cout << rows_left_text(added, vars);
    return kExitObjectsLeft;
  }
  return kExitOk;
}

}  // namespace

void add_import_ede_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("import-ede", "Append the objects of an EDE file to the BACnet tables");
  cmd->footer(exit_code_help({{kExitOk, "the document is saved"}, {kExitObjectsLeft, "the document is saved with objects left for you: disabled rows whose size you enter, named in the summary"}, {kExitFailed, "refused: the address, the validation, nothing to import, rows that would be lost"}, {kExitUnreadable, "a folder or file cannot be read, is damaged or cannot be written"}}));
  auto o = std::make_shared<ImportOptions>();
  cmd->add_option("FILE", o->file, "EDE file (.csv)")->required();
  cmd->add_option("PROJECT_DIR", o->folder, "Project folder")->required();
  cmd->add_option("--address", o->address, "IP address or Slave ID of the BACnet device")->required();
  add_network_mac_options(*cmd, o->route);
  cmd->add_flag("--no-read", o->no_read, "Make no read rows");
  cmd->add_flag("--no-write", o->no_write, "Make no write rows");
  cmd->add_flag("--free-bytes", o->free_bytes,
                "Place new write rows that would sit on bytes read rows fill (sending their devices what the read "
                "rows read) on free bytes instead, as connect moves them");
  cmd->callback([o, &exit_code] { exit_code = run_import(*o); });
}

}  // namespace mosaicor::cli
