// mosaicor-cli compile PROJECT_DIR: compiles as "Update Device" does and writes the banks.
// Exit 0 for bank types 0 to 2, 3 for any other (files written all the same), 1 when a
// document cannot be read (nothing written) or a bank cannot be written (cli/exit_codes.h).
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/project_folder_check.h"
#include "core/compiler/bank_files.h"

namespace mosaicor::cli {
namespace {

int run_compile(const std::string& folder) {
  if (!project_folder_exists(folder)) return kExitFailed;
  const Written_Banks banks = Compile_And_Write_Banks(folder);
  // The type is shown once the banks are written, refused or not.
  if (banks.written) std::cout << "bank type " << *banks.bank_type << "\n";
  if (!banks.status) {
    std::cerr << banks.status.error() << "\n";
    return banks.bank_type_refused() ? kExitBankTypeRefused : kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void add_compile_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("compile", "Compile a project into bin/bank1.bin and bin/bank2.bin");
  cmd->footer(exit_code_help({{kExitOk, "the banks are written"}, {kExitFailed, "the folder or a document cannot be read (nothing written), or a bank cannot be written"}, {kExitBankTypeRefused, "the bank type is outside 0 to 2 (the banks are written all the same)"}}));
  auto folder = std::make_shared<std::string>();
  cmd->add_option("PROJECT_DIR", *folder, "Project folder")->required();
  cmd->callback([folder, &exit_code] { exit_code = run_compile(*folder); });
}

}  // namespace mosaicor::cli
