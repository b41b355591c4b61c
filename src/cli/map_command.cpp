// mosaicor-cli map PROJECT_DIR [--json]: who fills and who reads each byte of the shared
// array, from the saved documents. Exit 0 without a conflict, 5 with one (orphan reads and
// unused writes are warnings), 1 when the folder or a document cannot be read.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output_file.h"
#include "cli/project_folder_check.h"
#include "core/mapping/byte_map_json.h"
#include "core/mapping/byte_map_text.h"
#include "core/mapping/map_rows.h"

namespace mosaicor::cli {
namespace {

struct Map_Args {
  std::string folder;
  bool json = false;
};

int run_map(const Map_Args& args) {
  if (!project_folder_exists(args.folder)) return kExitFailed;
  const Result<ByteMap> map = load_byte_map(args.folder);
  if (!map) {
    std::cerr << map.error() << "\n";
    return kExitFailed;
  }
  // The same bytes on every system (no CR added on Windows), as a file of it would hold.
  if (!write_output(kStandardOutput, args.json ? byte_map_json(*map) : byte_map_listing(*map))) return kExitFailed;
  return map->conflicts.empty() ? kExitOk : kExitConflict;
}

}  // namespace

void add_map_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("map", "Show who fills and who reads each byte of the shared array");
  cmd->footer(exit_code_help({{kExitOk, "no conflict (orphan reads and unused writes are warnings)"}, {kExitFailed, "the folder or a document cannot be read, or standard output cannot be written"}, {kExitConflict, "two rows or more fill the same bits"}}));
  auto args = std::make_shared<Map_Args>();
  cmd->add_option("PROJECT_DIR", args->folder, "Project folder")->required();
  cmd->add_flag("--json", args->json, "Print the map as JSON");
  cmd->callback([args, &exit_code] { exit_code = run_map(*args); });
}

}  // namespace mosaicor::cli
