// mosaicor-cli connect PROJECT_DIR [--scale none|10|100] [--read-community C]
// [--write-community C] [--traps-to ADDRESS] [--rows LIST] [--heartbeat LIST]: adds the SNMP
// rows that serve the project's BACnet rows (every row not yet connected, or the rows of LIST
// such as r1-20,w3), moving write rows off bytes that read rows fill, and saves both tables
// when they pass validation; the read rows of --heartbeat (r5,r12: one per device) are marked
// as the devices' heartbeats for the monitoring side. Prints what was added, moved, left out
// and marked. Exit 0 saved (or nothing to do),
// 1 refused (an option, the tables' validation), 2 a document cannot be read or written.
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "core/common/strings.h"
#include "cli/project_folder_check.h"
#include "core/connect/connect_project.h"

namespace mosaicor::cli {
namespace {

struct Connect_Args {
  std::string folder;
  std::string scale = "none";
  std::optional<std::string> rows;  // an empty one names no row: refused
  std::optional<std::string> heartbeat;  // read rows only
  Connect_Options options;
};

constexpr Failure_Codes kCodes = Failure_Codes::Unreadable_Apart;

int run_connect(Connect_Args args) {
  if (!project_folder_exists(args.folder)) return kExitUnreadable;
  const auto scale = connect_scale_named(args.scale);
  if (!scale) {
    std::cerr << scale.error() << "\n";
    return kExitFailed;
  }
  args.options.scale = *scale;
  if (args.rows && is_blank(*args.rows)) {
    std::cerr << "--rows: no row named (write r1-20 for read rows, w3 for a write row)\n";
    return kExitFailed;
  }
  if (args.rows)
    if (Status s = parse_connect_rows(*args.rows, args.options); !s) {
      std::cerr << s.error() << "\n";
      return kExitFailed;
    }
  if (args.heartbeat) {
    const Status s = is_blank(*args.heartbeat) ? Status::failure("no row named", Error_Kind::Refused)
                                               : parse_heartbeat_rows(*args.heartbeat, args.options);
    if (!s) {
      std::cerr << "--heartbeat: " << s.error() << "\n";
      return kExitFailed;
    }
  }
  const auto done = connect_project(args.folder, args.options);
  if (!done) {
    std::cerr << done.error() << "\n";
    return exit_code_for(done.error_kind(), kCodes);
  }
  for (const std::string& note : done->notes) std::cerr << note << "\n";
  std::cout << connect_summary(done->outcome);
  std::cout << heartbeat_summary(done->heartbeats);
  return kExitOk;
}

}  // namespace

void add_connect_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("connect", "Add the SNMP rows that serve the BACnet rows");
  auto args = std::make_shared<Connect_Args>();
  cmd->add_option("PROJECT_DIR", args->folder, "Project folder")->required();
  cmd->add_option("--scale", args->scale, "Scale of analog values: none, 10 or 100 (default none)");
  cmd->add_option("--read-community", args->options.read_community, "Community of the SNMP read rows (default Public)");
  cmd->add_option("--write-community", args->options.write_community, "Community of the SNMP write rows (default Private)");
  cmd->add_option("--traps-to", args->options.traps_to, "Send On Change traps of the read rows to this IPv4 address");
  cmd->add_option("--rows", args->rows, "BACnet rows to connect, such as r1-20,w3 (default: every row not yet connected)");
  cmd->add_option("--heartbeat", args->heartbeat,
                  "Read rows whose values move on a live device (r5,r12: a clock, a counter; one per device), "
                  "marked for the alert rules of monitoring");
  cmd->callback([args, &exit_code] { exit_code = run_connect(*args); });
}

}  // namespace mosaicor::cli
