// mosaicor-cli mib PROJECT_DIR OUT.mib: the MIB module of the project's SNMP tables, as the
// main window's "SNMP MIB" button writes it. Exit 1, and no file, when SNMP_Trap.xml cannot
// be read, a Description would break the module or the module cannot be written.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output_file.h"
#include "cli/project_folder_check.h"
#include "core/project/project_files.h"
#include "core/mib/snmp_mib.h"

namespace mosaicor::cli {
namespace {

int run_mib(const std::string& folder, const std::string& out_file) {
  if (!project_folder_exists(folder)) return kExitFailed;
  const auto objects = Load_MIB_Objects(document_path(folder, kSNMPTrapFile));
  if (!objects) {
    std::cerr << "mosaicor-cli mib: " << objects.error() << "\n";
    return kExitFailed;
  }
  if (const Status s = check_mib_objects(*objects); !s) {
    std::cerr << "mosaicor-cli mib: " << s.error() << ": nothing written\n";
    return kExitFailed;
  }
  if (const Status s = write_output(out_file, mib_module_text(*objects)); !s) {
    std::cerr << "mosaicor-cli mib: " << s.error() << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void add_mib_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("mib", "Write the MIB module of the project's SNMP tables");
  cmd->footer(exit_code_help({{kExitOk, "the MIB is written"}, {kExitFailed, "the folder or SNMP_Trap.xml cannot be read, a Description cannot name a MIB object, or the MIB cannot be written (no file then)"}}));
  auto folder = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd->add_option("PROJECT_DIR", *folder, "Project folder")->required();
  cmd->add_option("OUT", *out, "MIB file to write (replaced when it exists; - for standard output)")->required();
  cmd->callback([folder, out, &exit_code] { exit_code = run_mib(*folder, *out); });
}

}  // namespace mosaicor::cli
