#pragma once
#include <functional>
#include <vector>

#include <CLI/CLI.hpp>

namespace mosaicor::cli {

// A command adds its subcommand to the application; the callback it installs sets the
// exit code through the returned reference.
using CommandSetup = std::function<void(CLI::App& app, int& exit_code)>;

std::vector<CommandSetup>& commands();

// Registers a command at static-initialisation time: one object per command file.
struct CommandRegistrar {
  explicit CommandRegistrar(CommandSetup setup) { commands().push_back(std::move(setup)); }
};

}  // namespace mosaicor::cli
