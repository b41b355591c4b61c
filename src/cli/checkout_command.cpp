// mosaicor-cli checkout PROJECT_DIR --gateway ADDRESS[:SNMP_PORT] [--write-test ROWS]
// [--json OUT] [--csv OUT] [--html OUT [--language FILE.lng]] [--only-failed] [--snmp-version V] [--concurrency N]
// [--local ...] [--timeout S] [--bbmd ADDRESS[:PORT] [--ttl S]]: proves every mapped point on
// the running gateway, from the BACnet device to the SNMP object and back (core/checkout), and
// keeps the results in the project folder (Checkout_Results.tsv).
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/bacnet_network.h"
#include "cli/commands.h"
#include "cli/language_option.h"
#include "cli/output_file.h"
#include "cli/project_folder_check.h"
#include "core/checkout/checkout_sheet.h"
#include "core/report/report_html.h"
#include "core/common/atomic_file.h"
#include "core/common/clock_text.h"
#include "core/common/integer_text.h"
#include "core/common/paths.h"
#include "core/common/text_decoding.h"
#include "platform/checkout_driver.h"

namespace mosaicor::cli {
namespace {

using namespace checkout;
using platform::Snmp_Manager;
using platform::Snmp_Manager_Options;

// The options as typed. CLI11 checks the number ranges; gateway, write_test and snmp_version are
// parsed in run_checkout, which returns kExitFailed for a malformed one. An empty string means the
// option was not given.
struct Checkout_Options {
  std::string project;
  std::string gateway;
  std::string write_test;
  std::string json, csv, html;
  std::string language;  // a language file for the sheet's texts
  bool only_failed = false;
  std::string snmp_version;  // empty: the first of 2c, 1, 3 that the settings enable
  std::size_t concurrency = 32;
  double write_wait_seconds = 5;
  Network_Options network;
};

// The handler does no more than set this flag, as little else is allowed inside a signal handler.
// drive_checkout is handed the flag, and run_checkout reads it again at the end to choose the exit
// code.
std::atomic<bool> g_cancel{false};
extern "C" void on_interrupt(int) { g_cancel = true; }

// "1,3-5" as row numbers.
std::optional<std::vector<int>> row_list(const std::string& text) {
  // Works part by part between commas and keeps order and duplicates: 1,3-5 gives 1, 3, 4, 5. One
  // bad part refuses the whole list.
  std::vector<int> rows;
  std::size_t from = 0;
  while (from <= text.size()) {
    // The min turns "no comma found" into the end of the text, so the last part needs no code of
    // its own. from then becomes size + 1, which ends the loop.
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string part = text.substr(from, comma - from);
    const std::size_t dash = part.find('-');
    const auto first = read_integer(part.substr(0, dash));
    // A part without a dash is a range from the number to itself.
    const auto last = dash == std::string::npos ? first : read_integer(part.substr(dash + 1));
    // Both numbers must exist before they are compared. The last test bounds what one part can add
    // before the loop below runs: 1-1025 is accepted, 1-1026 refused.
    if (!first || !last || *first < 1 || *last < *first || *last - *first > 1024) return std::nullopt;
    for (int r = *first; r <= *last; ++r) rows.push_back(r);
    from = comma + 1;
  }
  return rows;
}

// Empty text leaves the choice to the access settings; nullopt means text that names no version,
// which the caller reports.
std::optional<Snmp_Manager_Options::Version> snmp_version(const std::string& text, const twin::Snmp_Access& access) {
  using V = Snmp_Manager_Options::Version;
  if (text == "1") return V::V1;
  if (text == "2c") return V::V2c;
  if (text == "3") return V::V3;
  if (!text.empty()) return std::nullopt;
  return platform::default_snmp_version(access);
}

void print_sheet(const Checkout_Sheet& sheet) {
  for (const Point_Result& p : sheet.points) {
    // Values and messages from devices and the gateway: made safe for a terminal.
    std::cout << verdict_name(p.verdict) << "\t" << p.key << (p.write_test ? " (write test)" : "") << "\t" << p.object << "\t"
              << p.bacnet << " at " << p.device;
    // Both sides are printed as soon as one of them has text, so an expected value that got no
    // answer shows up as an empty "got".
    if (!p.expected.empty() || !p.got.empty()) std::cout << "\texpected " << printable(p.expected) << ", got " << printable(p.got);
    if (!p.note.empty()) std::cout << "\t" << printable(p.note);
    std::cout << "\n";
  }
  for (const Unchecked_Row& u : sheet.unchecked)
    std::cout << "not checkable\t" << map_table_name(u.table) << " " << u.row << (u.name.empty() ? "" : "\t" + u.name) << "\t"
              << u.reason << "\n";
  std::cout << verdict_counts(sheet) << "\n";
}

// Does the local work first: options, documents, plan and earlier results are read before the SNMP
// manager or the BACnet port is opened, so a mistake there sends nothing. Then come the run, the
// printed sheet, the results file and the requested outputs. Objects opened on the way are
// released by their destructors at whichever return is taken.
int run_checkout(const Checkout_Options& o) {
  if (!project_folder_exists(o.project)) return kExitFailed;
  // Changes the shared text table, so it has to come before the HTML sheet is built.
  if (!o.language.empty())
    if (const std::string why = overlay_language_file(texts::table(), o.language); !why.empty())
      return std::cerr << "--language: " << why << "\n", kExitFailed;
  const auto gateway = platform::parse_endpoint(o.gateway, 161);
  if (!gateway) return std::cerr << "--gateway: " << gateway.error() << "\n", kExitFailed;
  std::vector<int> write_rows;
  if (!o.write_test.empty()) {
    const auto rows = row_list(o.write_test);
    if (!rows) return std::cerr << "--write-test: '" << o.write_test << "' is no list of Write rows (1,3-5)\n", kExitFailed;
    write_rows = *rows;
  }
  const Project_Documents docs = load_project_documents(o.project);
  Result<Checkout_Plan> plan = make_checkout_plan(docs);
  if (!plan) return std::cerr << plan.error() << "\n", exit_code_for(plan.error_kind(), Failure_Codes::Unreadable_Apart);

  const std::string results_path = join_path(o.project, kCheckoutResultsFile);
  Run_Choice choice;
  choice.write_rows = write_rows;
  choice.window = std::max<std::size_t>(o.concurrency, 1);
  choice.write_wait = std::chrono::milliseconds(static_cast<long>(o.write_wait_seconds * 1000));
  std::optional<Checkout_Sheet> earlier;
  // The last results are read before the run, because the same file is replaced at the end. Just
  // the keys of points that did not pass go into the choice.
  if (o.only_failed) {
    Result<std::string> text = read_file_bytes(results_path, kCheckoutResultsLimit);
    if (!text) return std::cerr << "No checkout results in " << o.project << " yet: run checkout without --only-failed first\n", kExitFailed;
    Result<Checkout_Sheet> read = read_results_file(*text);
    if (!read) return std::cerr << read.error() << "\n", kExitUnreadable;
    earlier = std::move(*read);
    choice.only = failed_keys(*earlier);
    // Nothing is left to run, so the command succeeds without using the network and leaves the
    // results file as it is.
    if (choice.only.empty()) return std::cout << "Every point passed last time (" << earlier->date << ")\n", kExitOk;
  }

  // Needs the plan, because the default version depends on the access settings found in the
  // project.
  const auto version = snmp_version(o.snmp_version, plan->access);
  if (!version) return std::cerr << "--snmp-version: 1, 2c or 3\n", kExitFailed;
  Snmp_Manager_Options snmp;
  snmp.host = gateway->host_text();
  snmp.port = gateway->port;
  snmp.version = *version;
  snmp.user = plan->access.user;
  // SNMP requests wait as long as BACnet ones; --timeout sets both.
  snmp.timeout = std::chrono::milliseconds(static_cast<long>(o.network.timeout_seconds * 1000));
  snmp.max_in_flight = choice.window;
  auto manager = Snmp_Manager::open(snmp);
  if (!manager) return std::cerr << manager.error() << "\n", kExitFailed;

  Network_Port port;
  if (const auto failed = port.open(o.network)) return *failed;
  bacnet::Client_Options client_opts = client_options(o.network);
  client_opts.max_in_flight = static_cast<int>(std::min<std::size_t>(choice.window, 64));
  bacnet::Client client(port.link(), client_opts);
  // Cleared before the handlers are installed; the other way round, an interrupt arriving in
  // between would be lost.
  g_cancel = false;
  const auto previous_interrupt = std::signal(SIGINT, on_interrupt);
  const auto previous_terminate = std::signal(SIGTERM, on_interrupt);

  const auto started = std::chrono::system_clock::now();
  Checkout_Run run(*plan, choice);
  {
    // The inner block ends the life of the progress line before the sheet is printed. The last
    // call shows the final counts, whatever the callback reported last.
    Progress_Line progress("checkout");
    platform::drive_checkout(run, client, **manager, g_cancel, [&] { progress(run.decided(), run.results().size()); });
    progress(run.decided(), run.results().size());
  }
  // From here on an interrupt acts as it did before the run, also while the files are being
  // written.
  std::signal(SIGINT, previous_interrupt);
  std::signal(SIGTERM, previous_terminate);
  // Resets the pointer inside the Result, so the SNMP manager goes now; the BACnet client and port
  // live until the function returns.
  manager->reset();

  Checkout_Sheet sheet;
  sheet.date = iso8601_local(started);
  sheet.gateway = gateway->text();
  sheet.points = run.results();
  sheet.unchecked = plan->unchecked;
  // A run with --only-failed holds just the repeated points. Without the merge, saving it would
  // drop the points that passed earlier.
  if (earlier) sheet = merged(*earlier, sheet);
  print_sheet(sheet);
  // Comes after the printing, so the results are on the terminal even when the file cannot be
  // written, and before the test for cancelling, so a cancelled run is kept too.
  if (Status s = write_file_atomically(results_path, results_file_text(sheet)); !s)
    return std::cerr << results_path << ": " << s.error() << "\n", kExitUnreadable;
  const std::string name = path_text(file_path(o.project).filename());
  // All three texts are built before the loop starts, even for options not given; an empty path
  // just skips the writing. The first output that fails ends the command, and later ones are not
  // written.
  for (const auto& [path, text] : {std::pair{o.json, checkout_json(sheet)}, std::pair{o.csv, checkout_csv(sheet)},
                                   std::pair{o.html, checkout_sheet_html(sheet, name)}})
    if (!path.empty())
      if (Status s = write_output(path, text); !s) return std::cerr << path << ": " << s.error() << "\n", kExitUnreadable;
  // Cancelling outweighs the verdicts: even a sheet where all passed ends with
  // kExitCheckoutFailed.
  if (g_cancel) return std::cerr << "Cancelled\n", kExitCheckoutFailed;
  return all_passed(sheet) ? kExitOk : kExitCheckoutFailed;
}

}  // namespace

void add_checkout_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("checkout", "Prove every mapped point on the running gateway, device to SNMP and back");
  cmd->footer(exit_code_help({{kExitOk, "every point passed"},
                              {kExitFailed, "a local error: the project, an option, the port in use, no SNMP manager"},
                              {kExitUnreadable, "a document, the last results or an output file cannot be read or written"},
                              {kExitCheckoutFailed, "a point did not pass, or the checkout was cancelled"}}));
  // Shared with the callback, which CLI11 runs during parsing, after this function has returned; a
  // local object would be gone by then. exit_code is held by reference and must live as long.
  auto o = std::make_shared<Checkout_Options>();
  cmd->add_option("PROJECT_DIR", o->project, "The project folder")->required();
  cmd->add_option("--gateway", o->gateway, "The gateway's SNMP agent, ADDRESS[:SNMP_PORT] (default port 161)")->required();
  cmd->add_option("--write-test", o->write_test,
                  "Write rows (1,3-5) whose SNMP object gets a test SET; what the device held is put back");
  cmd->add_option("--json", o->json, "Write the results as JSON to OUT ('-': standard output)");
  cmd->add_option("--csv", o->csv, "Write the results as CSV to OUT");
  cmd->add_option("--html", o->html, "Write the sheet with sign-off lines as HTML to OUT");
  cmd->add_option("--language", o->language, "Language file (.lng) whose texts the HTML sheet uses");
  cmd->add_flag("--only-failed", o->only_failed, "Run only the points that did not pass last time");
  cmd->add_option("--snmp-version", o->snmp_version, "1, 2c or 3 (default: the first of 2c, 1, 3 the settings enable)");
  cmd->add_option("--concurrency", o->concurrency, "Points under way at once (default 32)")->check(CLI::Range(1, 256));
  cmd->add_option("--write-wait", o->write_wait_seconds, "Seconds a write test waits for the device (default 5)")
      ->check(CLI::Range(0.2, 60.0));
  add_network_options(*cmd, o->network);
  cmd->callback([o, &exit_code] { exit_code = run_checkout(*o); });
}

}  // namespace mosaicor::cli
