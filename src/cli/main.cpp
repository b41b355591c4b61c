#include <iostream>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "platform/console_window.h"
#include "platform/heap_tuning.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  mosaicor::platform::Program_Start start(argc, argv);
  mosaicor::platform::keep_freed_memory();
  CLI::App app{"mosaicor-cli: the GW48153 configurator without windows", "mosaicor-cli"};
  app.allow_windows_style_options(false);  // "/path" is a path on every system
  app.require_subcommand(1);
  app.footer(mosaicor::cli::exit_code_help());
  int exit_code = mosaicor::cli::kExitOk;
  // The commands in the order --help lists them.
  using namespace mosaicor::cli;
  for (auto add : {add_compile_command, add_discover_command, add_dump_command, add_import_ede_command,
                   add_map_command, add_mib_command, add_objects_command, add_read_command,
                   add_report_command, add_texts_command, add_update_command, add_validate_command})
    add(app, exit_code);
  if (start.arguments().empty() && mosaicor::platform::console_is_own()) {
    // Double-clicked in Explorer: the window would close before anyone could read a word.
    std::cout << app.help() << "\nmosaicor-cli runs in a Command Prompt or PowerShell: open one in this "
              << "folder and type\n  mosaicor-cli.exe --help\n\nPress a key to close this window.\n"
              << std::flush;
    mosaicor::platform::wait_for_key();
    return kExitOk;
  }
  try {
    app.parse(start.argc(), start.argv());
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return exit_code;
}
