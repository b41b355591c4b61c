// mosaicor-cli report PROJECT_DIR --html OUT.html [--json OUT.json] [--language FILE.lng]:
// the as-built report of a project, as the main window's "Report" button writes it. Exit 1,
// and no file, when the folder or a document cannot be read or a file cannot be written.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/language_option.h"
#include "cli/project_folder_check.h"
#include "cli/output_file.h"
#include "core/report/report_facts.h"
#include "core/report/report_html.h"
#include "core/report/report_json.h"

namespace mosaicor::cli {
namespace {

struct Report_Args {
  std::string folder;
  std::string html;
  std::string json;
  std::string language;
};

int fail(const std::string& message) {
  std::cerr << "mosaicor-cli report: " << message << "\n";
  return kExitFailed;
}

int run_report(const Report_Args& args) {
  if (args.html.empty() && args.json.empty()) return fail("give --html OUT.html, --json OUT.json or both");
  if (args.html == kStandardOutput && args.json == kStandardOutput)
    return fail("only one of --html and --json can go to standard output (-)");
  if (!project_folder_exists(args.folder)) return kExitFailed;
  if (!args.language.empty())
    if (const std::string why = overlay_language_file(texts::table(), args.language); !why.empty()) return fail(why);
  const auto facts = gather_report_facts(args.folder, report_date_now());
  if (!facts) return fail(facts.error());
  // Both files tell the same facts.
  if (!args.html.empty())
    if (const Status s = write_output(args.html, report_html(*facts), FileAccess::OwnerOnly); !s) return fail(s.error());
  if (!args.json.empty())
    if (const Status s = write_output(args.json, report_json(*facts), FileAccess::OwnerOnly); !s) return fail(s.error());
  return kExitOk;
}

}  // namespace

void add_report_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("report", "Write the as-built report of a project (HTML page, JSON)");
  cmd->footer(exit_code_help({{kExitOk, "the report is written"}, {kExitFailed, "the folder or a document cannot be read, or a file cannot be written (no file then)"}}));
  auto args = std::make_shared<Report_Args>();
  cmd->add_option("PROJECT_DIR", args->folder, "Project folder")->required();
  cmd->add_option("--html", args->html, "Page to write (replaced when it exists; - for standard output)");
  cmd->add_option("--json", args->json, "JSON file to write (replaced when it exists; - for standard output)");
  cmd->add_option("--language", args->language, "Language file (.lng) whose texts the page uses");
  cmd->callback([args, &exit_code] { exit_code = run_report(*args); });
}

}  // namespace mosaicor::cli
