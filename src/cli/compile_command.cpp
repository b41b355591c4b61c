// mosaicor-cli compile PROJECT_DIR: compiles as "Update Device" does and writes the banks.
// Exit 0 for bank types 0 to 2, 3 for any other (files written all the same), 1 when a
// document cannot be read (nothing written) or a bank cannot be written.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/project_folder_check.h"
#include "compiler/bank_files.h"
#include "compiler/compile_driver.h"
#include "texts/text_table.h"

namespace mosaicor::cli {
namespace {

int run_compile(const std::string& folder) {
  if (!project_folder_exists(folder)) return 1;
  auto state = std::make_unique<Compile_State>();
  const auto bank_type = Compile_Banks(*state, folder);
  if (!bank_type) {
    std::cerr << bank_type.error() << "\n";
    return 1;
  }
  if (Status s = Write_Banks(*state, folder); !s) {
    std::cerr << s.error() << "\n";
    return 1;
  }
  std::cout << "bank type " << *bank_type << "\n";
  if (*bank_type < 0 || *bank_type > 2) {
    std::cerr << texts::tr(44) << "\n";
    return 3;
  }
  return 0;
}

const CommandRegistrar registrar([](CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("compile", "Compile a project into bin/bank1.bin and bin/bank2.bin");
  auto folder = std::make_shared<std::string>();
  cmd->add_option("PROJECT_DIR", *folder, "Project folder")->required();
  cmd->callback([folder, &exit_code] { exit_code = run_compile(*folder); });
});

}  // namespace
}  // namespace mosaicor::cli
