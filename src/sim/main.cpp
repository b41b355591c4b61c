// gw48153-sim: a GW48153 on this machine. It answers on the gateway's boot port as the device
// would, so an update can be rehearsed; with --run it also runs the configuration it holds
// (the gateway twin, docs/gateway-twin.md): the SNMP agent of the settings with the SNMP
// tables, the rows meeting in the shared byte array.
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/app/program_version.h"
#include "platform/program_start.h"
#include "platform/restart_self.h"
#include "sim/boot_port.h"
#include "sim/twin_runner.h"
#include "core/update/update_protocol.h"
#include "core/common/paths.h"

namespace {

using namespace mosaicor;

// The signal handler does nothing but store to this flag, as little else is allowed there; the
// serving loop reads it between rounds, and run_twin gets it as an argument.
std::atomic<bool> stop_requested{false};
extern "C" void request_stop(int) { stop_requested = true; }

// std::endl flushes each line, so a program reading the output through a pipe sees it at once.
void say(std::string_view line) { std::cout << line << std::endl; }

// The arguments for a fresh start with the stored configuration: without --banks, whose
// banks are in the store already.
std::vector<std::string> restart_args(const std::vector<std::string>& given) {
  std::vector<std::string> args;
  // Both spellings go: "--banks dir" takes up two arguments and "--banks=dir" one. So --run
  // --banks b --once becomes --run --once.
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string& a = given[i];
    if (a == "--banks") {
      // Skips the folder as well; left in, it would reach the new start as a stray argument.
      ++i;
      continue;
    }
    if (a.rfind("--banks=", 0) == 0) continue;
    args.push_back(a);
  }
  return args;
}

// Returns the exit status of the program: 1 when the port or the store cannot be opened, 0 after a
// stop request or the end of the lifetime.
int serve_boot_port(const sim::Boot_Options& o, int lifetime) {
  Result<std::unique_ptr<sim::Boot_Port>> boot = sim::Boot_Port::open(o, say);
  if (!boot) {
    std::cerr << "gw48153-sim: " << boot.error() << std::endl;
    return 1;
  }
  say("gw48153-sim listening on " + o.address + ":" + std::to_string(o.port) + ", storing in " + o.store);
  const auto start = std::chrono::steady_clock::now();
  // A round waits up to 200 ms for its first datagram, so on a quiet socket a stop request or the
  // end of the lifetime is noticed within about that time.
  while (!stop_requested) {
    // The steady clock keeps a change of the system time from shortening or stretching the
    // lifetime; 0 switches the limit off.
    if (lifetime > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(lifetime)) {
      say("gw48153-sim: lifetime over");
      break;
    }
    (*boot)->serve(std::chrono::milliseconds(200));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Program_Start start(argc, argv);
  sim::Run_Options o;
  o.boot.address = "127.0.0.1";
  o.boot.port = update::kBootPort;
  o.boot.store = "gw48153-sim-store";
  bool run = false;
  CLI::App app{"gw48153-sim: a GW48153 on this machine, for rehearsing an update and a configuration",
               "gw48153-sim"};
  app.allow_windows_style_options(false);  // "/path" is a path on every system
  app.set_version_flag("--version", version_text("gw48153-sim"));
  app.add_option("--address", o.boot.address, "address to listen on")->capture_default_str();
  app.add_option("--port", o.boot.port, "UDP port of the boot port")->capture_default_str()->check(
      CLI::Range(1, 65535));
  app.add_option("--store", o.boot.store, "folder for the accepted firmware and banks")->capture_default_str();
  app.add_option("--drop-block", o.boot.drop_block, "ignore the first data block with this index, once");
  app.add_option("--silent-after", o.boot.silent_after, "stop answering after this many replies");
  app.add_option("--lifetime", o.lifetime, "end after this many seconds (0: run until stopped)")
      ->capture_default_str();
  // Without the twin the other options of a run are not registered, so the parser rejects them as
  // unknown.
  if (!sim::twin_available()) {
    // Hidden: --run only says that this build keeps the boot port.
    app.add_flag("--run", run)->group("");
  } else {
    app.add_flag("--run", run, "run the stored configuration: SNMP agent and shared array (docs/gateway-twin.md)");
    app.add_option("--banks", o.banks_folder, "with --run: folder with bank1.bin and bank2.bin to store and run");
    app.add_option("--snmp-port", o.snmp_port, "with --run: UDP port of the SNMP agent")
        ->capture_default_str()->check(CLI::Range(1, 65535));
    app.add_option("--trap-port", o.trap_port, "with --run: UDP port the traps go to")
        ->capture_default_str()->check(CLI::Range(1, 65535));
    app.add_option("--bacnet-port", o.bacnet_port, "with --run: UDP port of the twin's BACnet side (default: the settings' port)")
        ->check(CLI::Range(1, 65535));
    app.add_option("--serial", o.serial, "with --run, for an MS/TP project: the serial port the twin is an MS/TP master on "
                   "(/dev/ttyUSB0, COM3) at the settings' MAC, baud rate, Max Master and Max Info Frames");
    app.add_flag("--status-json", o.status_json, "with --run: the status as one JSON line a second");
    app.add_flag("--once", o.once, "with --run: poll every BACnet read row once, print the status and end "
                 "(0: every row answered, 6: not)");
  }
  // The macro returns from main by itself on --help, --version or a bad argument, so the code
  // below sees only options that passed their checks.
  CLI11_PARSE(app, start.argc(), start.argv());
  // Tested before anything is opened, so a wrong command line ends with status 2 and touches
  // neither a socket nor the store.
  if (!run && (o.banks_folder || o.status_json || o.once || o.serial)) {
    std::cerr << "gw48153-sim: --banks, --serial, --status-json and --once need --run" << std::endl;
    return 2;
  }

  // Set before either mode starts, so an interrupt ends the loop in the normal way and destructors
  // run.
  std::signal(SIGINT, request_stop);
  std::signal(SIGTERM, request_stop);

  if (!run) return serve_boot_port(o.boot, o.lifetime);
  // Each end but NewConfiguration returns from main here; only that one goes on to the restart
  // below.
  switch (sim::run_twin(o, stop_requested)) {
    case sim::Run_End::Stopped:
    case sim::Run_End::AllAnswered: return 0;
    case sim::Run_End::Failed: return 1;
    case sim::Run_End::NotAllAnswered: return 6;
    case sim::Run_End::NewConfiguration: break;
  }
  // A restart that works does not come back, so the lines after it are the failure path.
  const Status s = platform::restart_self(restart_args(start.arguments()));
  std::cerr << "gw48153-sim: " << s.error() << std::endl;
  return 1;
}
