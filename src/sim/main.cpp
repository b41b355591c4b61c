// gw48153-sim: answers on a gateway's boot port as the device would, so an update can be
// rehearsed on one machine. Accepted images are kept in a folder and served back; the
// configuration now running is printed. Test aids: drop one data block once, or stop
// answering after a number of replies.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "common/atomic_file.h"
#include "common/text_decoding.h"
#include "platform/udp_socket.h"
#include "update/gateway_device.h"
#include "update/update_protocol.h"
#include "common/paths.h"

namespace {

using namespace mosaicor;
using namespace mosaicor::update;

std::atomic<bool> stop_requested{false};
extern "C" void request_stop(int) { stop_requested = true; }

const char* file_name(Target target) {
  switch (target) {
    case Target::Firmware: return "firmware.sim";
    case Target::Bank1: return "bank1.bin";
    default: return "bank2.bin";
  }
}

void say(std::string_view line) { std::cout << line << std::endl; }

struct Options {
  std::string address = "127.0.0.1";
  int port = kBootPort;
  std::string store = "gw48153-sim-store";
  std::optional<int> drop_block;
  std::optional<int> silent_after;
  int lifetime = 0;
};

// True for the first data block whose index is `block` (any image): it is dropped once.
bool is_block(std::string_view datagram, int block) {
  const Result<Message> m = decode(datagram);
  return m && m->type == MessageType::WriteData &&
         m->offset == static_cast<std::uint32_t>(block) * kBlockSize;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"gw48153-sim: a GW48153 boot port on this machine, for rehearsing an update",
               "gw48153-sim"};
  app.add_option("--address", o.address, "address to listen on")->capture_default_str();
  app.add_option("--port", o.port, "UDP port to listen on")->capture_default_str()->check(
      CLI::Range(1, 65535));
  app.add_option("--store", o.store, "folder for the accepted firmware and banks")
      ->capture_default_str();
  app.add_option("--drop-block", o.drop_block, "ignore the first data block with this index, once");
  app.add_option("--silent-after", o.silent_after, "stop answering after this many replies");
  app.add_option("--lifetime", o.lifetime, "end after this many seconds (0: run until stopped)")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::signal(SIGINT, request_stop);
  std::signal(SIGTERM, request_stop);
  std::signal(SIGPIPE, SIG_IGN);

  Result<platform::Udp_Socket> socket =
      platform::Udp_Socket::bind(o.address, static_cast<std::uint16_t>(o.port));
  if (!socket) {
    std::cerr << "gw48153-sim: " << socket.error() << std::endl;
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.store, ec);

  Gateway_Device device(
      "GW48153 simulator (gw48153-sim)",
      [&](Target target, std::string_view bytes) {
        return write_file_atomically(join_path(o.store, file_name(target)), bytes);
      },
      say);
  for (Target t : {Target::Firmware, Target::Bank1, Target::Bank2})
    if (Result<std::string> kept = read_file_bytes(join_path(o.store, file_name(t))); kept)
      device.restore(t, std::move(*kept));

  say("gw48153-sim listening on " + o.address + ":" + std::to_string(o.port) + ", storing in " +
      o.store);
  const auto start = std::chrono::steady_clock::now();
  bool dropped = false;
  int replies = 0;
  while (!stop_requested) {
    if (o.lifetime > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(o.lifetime)) {
      say("gw48153-sim: lifetime over");
      break;
    }
    std::optional<platform::Udp_Datagram> d = socket->receive(std::chrono::milliseconds(200));
    if (!d) continue;
    if (o.drop_block && !dropped && is_block(d->bytes, *o.drop_block)) {
      dropped = true;
      say("dropping data block " + std::to_string(*o.drop_block) + " once");
      continue;
    }
    if (o.silent_after && replies >= *o.silent_after) {
      if (replies++ == *o.silent_after) say("falling silent");
      continue;
    }
    const std::string reply = device.handle(d->bytes);
    if (reply.empty()) continue;
    ++replies;
    if (Status s = socket->send_to(reply, d->from); !s) say("gw48153-sim: " + s.error());
  }
  return 0;
}
