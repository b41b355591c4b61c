/*
 * Runs a stored gateway configuration as a simulated device and tells the caller why the run
 * ended. Bank files given by the caller are checked and stored first; then the boot port opens,
 * and the stored pair is parsed into an engine that the SNMP agent and the BACnet side both work
 * on. One select() loop on the calling thread serves the boot port, the agent and the BACnet side
 * in turn. Without a usable configuration the loop still runs, with the boot port alone. A newly
 * arrived configuration is not swapped in: it ends the run, and the caller starts again.
 */
#include "sim/twin_runner.h"

#ifdef _WIN32
#include <winsock2.h>  // select() on sockets
#else
#include <sys/select.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "core/common/ip_endpoint.h"
#include "core/mstp/mstp_port.h"
#include "platform/mstp_link.h"
#include "core/common/paths.h"
#include "sim/bacnet_side.h"
#include "core/common/text_decoding.h"
#include "core/project/project_files.h"
#include "sim/snmp_agent.h"
#include "core/twin/status_text.h"
#include "core/twin/twin_banks.h"
#include "core/twin/twin_engine.h"
#include "core/twin/bank_check.h"
#include "core/twin/image_store.h"

namespace mosaicor::sim {
namespace {

using namespace std::chrono_literals;

// How often the loop looks at the clock when nothing arrives (due traps, status, stop).
constexpr auto kTick = 50ms;
// A new configuration is taken up once the boot port has been quiet this long: the updater
// reads the banks back after sending them.
constexpr auto kQuietBeforeRestart = 1500ms;

// Flushed line by line, so a program reading through a pipe sees progress as it happens; run_twin
// also hands this to the boot port.
void say(std::string_view line) { std::cout << line << std::endl; }
void complain(std::string_view line) { std::cerr << "gw48153-sim: " << line << std::endl; }

// The banks of a folder, checked as the gateway checks them, into the store as one pair.
Status store_banks_from(const std::string& folder, const std::string& store) {
  Result<std::string> bank1 = read_file_bytes(join_path(folder, kBank1File), kImageFileLimit);
  if (!bank1) return bank1.status();
  Result<std::string> bank2 = read_file_bytes(join_path(folder, kBank2File), kImageFileLimit);
  if (!bank2) return bank2.status();
  // The parsed banks are dropped: parsing serves as the check, and the raw bytes are what gets
  // saved. A file that cannot be read or a pair that does not parse returns before the store is
  // even opened.
  if (Result<twin::Twin_Banks> b = twin::read_twin_banks(*bank1, *bank2); !b) return b.status();
  Result<twin::Image_Store> kept = twin::Image_Store::open(store);
  if (!kept) return kept.status();
  return kept->save_configuration(*bank1, *bank2);
}

// What runs of the stored configuration: nothing while there is none.
struct Running_Twin {
  // Declared first so that it is destroyed last: the agent and the BACnet side are built on a
  // reference to this engine.
  std::unique_ptr<twin::Twin_Engine> engine;
  std::unique_ptr<Snmp_Agent> agent;
  std::unique_ptr<Bacnet_Side> bacnet;
};

// Where net-snmp keeps its state in the store: absolute, since net-snmp makes the folders of
// its state from the root, so a relative one would land at /STORE/snmp-state.
Result<std::string> snmp_state_folder(const std::string& store) {
  std::error_code absolute_failed;
  // The error_code overload turns a failure into a Result instead of an exception. Started in
  // /home/u with the store "./twin", this gives /home/u/./twin/snmp-state, which
  // lexically_normal() below shortens to /home/u/twin/snmp-state.
  const std::filesystem::path state_path =
      std::filesystem::absolute(file_path(join_path(store, "snmp-state")), absolute_failed);
  if (absolute_failed) return Result<std::string>::failure(store + ": " + absolute_failed.message(), Error_Kind::Cannot_Write);
  const std::string state = path_text(state_path.lexically_normal());
  if (Status s = twin::make_owner_only_folder(state); !s) return Result<std::string>::failure(s);
  return state;
}

// The stored configuration's engine, SNMP agent and BACnet side started (none without a
// configuration); false after saying why one could not start.
bool start_configuration(const Run_Options& options, twin::Time start, Running_Twin& twin) {
  // Each step runs only if the one before succeeded, otherwise it passes the earlier error on. A
  // store that does not open, a missing pair and banks that do not parse thus meet in the one test
  // of `banks`.
  Result<twin::Image_Store> kept = twin::Image_Store::open(options.boot.store);
  Result<twin::Image_Store::Pair> pair = kept ? kept->configuration() : Result<twin::Image_Store::Pair>::failure(kept);
  Result<twin::Twin_Banks> banks =
      pair ? twin::read_twin_banks(pair->bank1, pair->bank2) : Result<twin::Twin_Banks>::failure(pair);
  if (!banks) {
    say("no configuration to run (" + banks.error() + "): waiting for one on the boot port");
    // Not a failure: the members of `twin` stay null, and serve() keeps the boot port open for a
    // configuration to come.
    return true;
  }
  // Copied out now, because the banks are moved into the engine two lines below and `banks` must
  // not be read after that.
  const Ipv4Bytes bacnet_ip = banks->settings.bacnet_ip;
  const twin::BACnet_Side side = banks->settings.bacnet;
  twin.engine = std::make_unique<twin::Twin_Engine>(std::move(*banks), start);
  const Result<std::string> state = snmp_state_folder(options.boot.store);
  if (!state) return complain(state.error()), false;
  Result<std::unique_ptr<Snmp_Agent>> started = Snmp_Agent::start(
      *twin.engine, {options.boot.address, static_cast<std::uint16_t>(options.snmp_port),
                     static_cast<std::uint16_t>(options.trap_port), *state});
  if (!started) return complain(started.error()), false;
  twin.agent = std::move(*started);
  for (const std::string& line : twin::configuration_summary(pair->bank1)) say("  " + line);
  for (const std::string& note : twin.agent->notes()) say("SNMP: " + note);
  say("SNMP agent on " + options.boot.address + ":" + std::to_string(options.snmp_port));
  if (side == twin::BACnet_Side::MSTP && !options.serial) {
    // The run goes on with twin.bacnet null, which serve() checks before each use.
    say("BACnet MS/TP: the serial side is not simulated; running the SNMP side only");
  } else if (side == twin::BACnet_Side::MSTP) {
    const twin::Twin_Settings& s = twin.engine->banks().settings;
    // A stored Max Info Frames of 0 is raised to 1, since a node needs at least one frame per
    // token to send anything. The message below prints the node's value, not the stored one.
    const mstp::Node_Settings node = mstp::adapter_node_settings(
        s.mstp_mac, s.mstp_baud, s.mstp_max_master, std::max<std::uint8_t>(s.mstp_max_info_frames, 1));
    Result<std::unique_ptr<platform::Mstp_Serial_Link>> link = platform::Mstp_Serial_Link::open(*options.serial, s.mstp_baud, node);
    if (!link) return complain("BACnet side: " + link.error()), false;
    twin.bacnet = Bacnet_Side::open_mstp(*twin.engine, std::move(*link));
    say("BACnet MS/TP master " + std::to_string(s.device_instance) + " at MAC " + std::to_string(s.mstp_mac) + " on " +
        *options.serial + " (" + std::to_string(s.mstp_baud) + " baud, Max Master " + std::to_string(s.mstp_max_master) +
        ", Max Info Frames " + std::to_string(node.max_info_frames) + "); devices reached by MAC");
  } else if (side == twin::BACnet_Side::IP) {
    const twin::Twin_Engine& engine = *twin.engine;
    // The option replaces only the port the twin listens on. With 47809 given and 47808 in the
    // settings, it listens on 47809 and still reaches the devices on 47808, as the last message
    // says.
    const int port = options.bacnet_port.value_or(engine.banks().settings.bacnet_port);
    Result<std::unique_ptr<Bacnet_Side>> opened =
        Bacnet_Side::open(*twin.engine, options.boot.address, static_cast<std::uint16_t>(port));
    if (!opened) return complain(opened.error()), false;
    twin.bacnet = std::move(*opened);
    for (const std::string& note : twin.bacnet->notes()) say("BACnet: " + note);
    say("BACnet/IP device " + std::to_string(engine.banks().settings.device_instance) + " on " +
        options.boot.address + ":" + std::to_string(port) + " (the settings name " + ipv4_text(bacnet_ip) +
        "); devices reached on port " + std::to_string(engine.banks().settings.bacnet_port));
  }
  return true;
}

// Serves the boot port and the running twin until `stop`, the lifetime, a new configuration
// (`new_configuration`, set by the boot port) or, with `once`, every read row tried.
Run_End serve(const Run_Options& options, Boot_Port& boot, const bool& new_configuration, Running_Twin& twin,
              twin::Time start, const std::atomic<bool>& stop) {
  // All three are null when no configuration was started, so each use below is guarded.
  twin::Twin_Engine* engine = twin.engine.get();
  Snmp_Agent* agent = twin.agent.get();
  Bacnet_Side* bacnet = twin.bacnet.get();
  const auto print_status = [&] {
    const double seconds = std::chrono::duration<double>(twin::Clock::now() - start).count();
    std::cout << (options.status_json ? twin::status_json_line(engine->status(), seconds)
                                      : twin::status_table(engine->status(), seconds))
              << std::flush;
  };

  auto last_boot = twin::Clock::now();
  auto next_status = start + 1s;
  while (!stop) {
    const auto now = twin::Clock::now();
    if (options.lifetime > 0 && now - start >= std::chrono::seconds(options.lifetime)) {
      say("gw48153-sim: lifetime over");
      return Run_End::Stopped;
    }
    // Every datagram served on the boot port moves last_boot, so the wait begins anew: after a
    // last one at 10.0 s, the run ends at 11.5 s at the earliest.
    if (new_configuration && now - last_boot >= kQuietBeforeRestart) {
      say("gw48153-sim: running the new configuration");
      return Run_End::NewConfiguration;
    }
    // Built afresh each round, because select() overwrites the set with what it found. max_fd is
    // the highest descriptor plus one, as select() expects.
    fd_set readable;
    FD_ZERO(&readable);
    const int boot_fd = boot.native_handle();
    FD_SET(boot_fd, &readable);
    int max_fd = boot_fd + 1;
    timeval timeout{0, std::chrono::duration_cast<std::chrono::microseconds>(kTick).count()};
    if (bacnet)
      for (int fd : bacnet->native_handles()) {
        FD_SET(fd, &readable);
        max_fd = std::max(max_fd, fd + 1);
      }
    if (const std::optional<twin::Time> wake = bacnet ? bacnet->wake_at() : std::nullopt) {
      // The MS/TP node's timers (turnaround, reply and usage time-outs) wake the loop too.
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*wake - twin::Clock::now());
      // A timer already past gives a negative wait, which becomes 0, so select() merely polls. A
      // distant one is cut to the tick: 12 ms ahead waits 12 ms, 300 ms ahead waits 50 ms.
      const auto wait = std::clamp<std::chrono::microseconds>(left, std::chrono::microseconds(0), kTick);
      timeout = {0, static_cast<decltype(timeout.tv_usec)>(wait.count())};
    }
    // Comes after the timeout has been set, since the agent fits its own next timer into it.
    if (agent) agent->prepare(max_fd, readable, timeout);
    const int ready = select(max_fd, &readable, nullptr, nullptr, &timeout);
    if (bacnet && ready > 0) {
      bool waiting = false;
      for (int fd : bacnet->native_handles()) {
        waiting = waiting || FD_ISSET(fd, &readable);
        // Taken out once noted, as the boot port's descriptor is further down, so that the set
        // passed to agent->handle() holds the agent's own sockets.
        FD_CLR(fd, &readable);
      }
      if (waiting) bacnet->receive(twin::Clock::now());
    }
    // Runs every round, whether or not anything arrived, because polling and time-outs depend on
    // the clock.
    if (bacnet) bacnet->tick(twin::Clock::now());
    if (options.once && engine && engine->every_read_tried()) {
      print_status();
      return engine->every_read_answered() ? Run_End::AllAnswered : Run_End::NotAllAnswered;
    }
    if (ready > 0 && FD_ISSET(boot_fd, &readable)) {
      // No waiting here: select() has already reported a datagram, and a wait would hold up the
      // agent and the BACnet side.
      boot.serve(0ms);
      last_boot = twin::Clock::now();
      FD_CLR(boot_fd, &readable);
    }
    if (!agent) continue;
    // Called with `ready` at 0 as well, so the agent also gets its turn when only a timer ran out.
    agent->handle(readable, ready);
    agent->send_due_traps(twin::Clock::now());
    if (!options.once && twin::Clock::now() >= next_status) {
      print_status();
      // Counted from the due time rather than from now, so lateness does not add up: a status
      // printed at 2.03 s is followed by one due at 3 s.
      next_status += 1s;
    }
  }
  say("gw48153-sim: stopped");
  return Run_End::Stopped;
}

}  // namespace

// The folder's banks are stored on each call. A caller that starts again after NewConfiguration
// must therefore leave banks_folder unset, or the old banks replace the ones that just arrived.
Run_End run_twin(const Run_Options& options, const std::atomic<bool>& stop) {
  if (options.banks_folder) {
    if (Status s = store_banks_from(*options.banks_folder, options.boot.store); !s) {
      complain(*options.banks_folder + ": " + s.error());
      return Run_End::Failed;
    }
  }
  // Declared before the boot port, whose callback holds a reference to it, so that it outlives the
  // port.
  bool new_configuration = false;
  Result<std::unique_ptr<Boot_Port>> boot = Boot_Port::open(options.boot, say, [&] { new_configuration = true; });
  if (!boot) {
    complain(boot.error());
    return Run_End::Failed;
  }
  say("gw48153-sim listening on " + options.boot.address + ":" + std::to_string(options.boot.port) +
      ", storing in " + options.boot.store);
  // The one time origin of the run: the engine, the lifetime and the seconds in the status all
  // count from it.
  const twin::Time start = twin::Clock::now();
  Running_Twin twin;
  if (!start_configuration(options, start, twin)) return Run_End::Failed;
  return serve(options, **boot, new_configuration, twin, start, stop);
}

// Has a counterpart returning false in twin_runner_unavailable.cpp; both define the same
// functions, so a build links one of the two.
bool twin_available() { return true; }

}  // namespace mosaicor::sim
