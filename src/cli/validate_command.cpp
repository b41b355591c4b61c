// mosaicor-cli validate PROJECT_DIR: the three documents checked as their windows check them.
// Exit 0 all OK, 1 a rule failed, 2 a document cannot be read; with --strict 8 when every
// rule passes but a warning was given.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/project_folder_check.h"
#include "core/editors/project_validation.h"

namespace mosaicor::cli {
namespace {

int run_validate(const std::string& folder, bool strict) {
  if (!project_folder_exists(folder)) return kExitUnreadable;
  const Project_Validation v = validate_project(folder);
  std::cout << v.text;
  // Warnings leave the exit code as the rules decided it (scripts rely on it), unless the
  // caller asks to be stopped by them too.
  for (const std::string& warning : v.warnings) std::cerr << "warning: " << warning << "\n";
  if (!v.status) return exit_code_for(v.status.error_kind(), Failure_Codes::Unreadable_Apart);
  return strict && !v.warnings.empty() ? kExitWarned : kExitOk;
}

}  // namespace

void add_validate_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("validate", "Check the project's documents as the windows do");
  cmd->footer(exit_code_help({{kExitOk, "every document passes"},
                              {kExitFailed, "a rule refused the project"},
                              {kExitUnreadable, "the folder or a document cannot be read"},
                              {kExitWarned, "--strict: every document passes, but a warning was given"}}));
  auto folder = std::make_shared<std::string>();
  auto strict = std::make_shared<bool>(false);
  cmd->add_option("PROJECT_DIR", *folder, "Project folder")->required();
  cmd->add_flag("--strict", *strict,
                "Exit with code 9 when every rule passes but a warning was given (rows of one side that meet, rows "
                "past the end...)");
  cmd->callback([folder, strict, &exit_code] { exit_code = run_validate(*folder, *strict); });
}

}  // namespace mosaicor::cli
