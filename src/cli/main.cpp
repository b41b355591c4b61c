#include <iostream>

#include "core/app/program_version.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "platform/console_window.h"
#include "platform/heap_tuning.h"
#include "platform/program_start.h"

namespace {

// `mosaicor-cli help [COMMAND]`, as git has it: the same text as `mosaicor-cli [COMMAND] --help`.
void add_help_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("help", "Show the help of mosaicor-cli, or of one command");
  auto command = std::make_shared<std::string>();
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
  cmd->add_option("COMMAND", *command, "The command to explain")->check(CLI::IsMember(names));
  cmd->footer(mosaicor::cli::exit_code_help({{mosaicor::cli::kExitOk, "the help is shown"}}));
  cmd->callback([&app, command] {
    // app.help() would show this command's own help: "help" is the command being run.
    std::cout << (command->empty() ? app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal)
                                   : app.get_subcommand(*command)->help(app.get_name()));
  });
}

}  // namespace

int main(int argc, char** argv) {
  mosaicor::platform::Program_Start start(argc, argv);
  mosaicor::platform::keep_freed_memory();
  CLI::App app{"mosaicor-cli: the GW48153 configurator without windows", "mosaicor-cli"};
  app.allow_windows_style_options(false);  // "/path" is a path on every system
  app.require_subcommand(1);
  app.set_version_flag("--version", mosaicor::version_text("mosaicor-cli"));
  app.footer(mosaicor::cli::exit_code_help());
  int exit_code = mosaicor::cli::kExitOk;
  // The commands in the order --help lists them; help last, as it names the others.
  using namespace mosaicor::cli;
  for (auto add : {add_checkout_command, add_compile_command, add_connect_command, add_discover_command,
                   add_dump_command, add_import_ede_command, add_map_command, add_mib_command, add_monitoring_command, add_objects_command, add_read_command,
                   add_report_command, add_texts_command, add_update_command, add_validate_command})
    add(app, exit_code);
  add_help_command(app);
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
