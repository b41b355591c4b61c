#include <iostream>

#include "cli/command_registry.h"
#include "platform/heap_tuning.h"

namespace mosaicor::cli {
std::vector<CommandSetup>& commands() {
  static std::vector<CommandSetup> list;
  return list;
}
}  // namespace mosaicor::cli

int main(int argc, char** argv) {
  mosaicor::platform::keep_freed_memory();
  CLI::App app{"mosaicor-cli: the GW48153 configurator without windows", "mosaicor-cli"};
  app.require_subcommand(1);
  int exit_code = 0;
  for (auto& setup : mosaicor::cli::commands()) setup(app, exit_code);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return exit_code;
}
