#pragma once
#include <CLI/CLI.hpp>

// The commands of mosaicor-cli, one file each. Each adds its subcommand to `app`; the
// callback it installs sets `exit_code` (a code of cli/exit_codes.h).
namespace mosaicor::cli {

void add_checkout_command(CLI::App& app, int& exit_code);
void add_compile_command(CLI::App& app, int& exit_code);
void add_connect_command(CLI::App& app, int& exit_code);
void add_discover_command(CLI::App& app, int& exit_code);
void add_dump_command(CLI::App& app, int& exit_code);
void add_import_ede_command(CLI::App& app, int& exit_code);
void add_map_command(CLI::App& app, int& exit_code);
void add_mib_command(CLI::App& app, int& exit_code);
void add_monitoring_command(CLI::App& app, int& exit_code);
void add_objects_command(CLI::App& app, int& exit_code);
void add_read_command(CLI::App& app, int& exit_code);
void add_report_command(CLI::App& app, int& exit_code);
void add_texts_command(CLI::App& app, int& exit_code);
void add_update_command(CLI::App& app, int& exit_code);
void add_validate_command(CLI::App& app, int& exit_code);

}  // namespace mosaicor::cli
