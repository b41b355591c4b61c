#pragma once
// BACnet/IP devices and routers of tests/peers (Node scripts on @bacnet-js/client) for the
// tests that talk to the network: started on their own 127.0.0.x address and port, stopped
// with the test.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process_start.h"
#include "platform/udp_socket.h"
#include "tests/support/peer_process.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {

inline constexpr const char* kPeersNotInstalled = "the BACnet test peers are not installed (scripts/install-peers.sh)";
inline bool peers_installed() { return std::filesystem::exists(std::filesystem::path(MOSAICOR_PEERS_DIR) / "node_modules"); }

// The devices are Node programs of this Linux machine: a Windows test program (under Wine)
// cannot start them. Tests that need one skip with this reason there.
inline constexpr const char* kNoPeersOnWindows =
    "the BACnet test devices run on Node for Linux, which a Windows program cannot start";
// Skips on Windows, else fails when the device did not start.
#define ASSERT_BACNET_PEER(p)                                   \
  do {                                                          \
    if (::mosaicor::test::kOnWindows) GTEST_SKIP() << ::mosaicor::test::kNoPeersOnWindows; \
    ASSERT_TRUE((p).ready()) << (p).error();                    \
  } while (false)

// A UDP port that is free on `address` now.
inline std::uint16_t free_udp_port(const std::string& address) {
  auto socket = platform::Udp_Socket::bind(address, 0);
  if (!socket) return 0;
  const auto local = socket->local_peer();
  return local ? local->port : 0;
}

// A Node script of tests/peers that prints "ready" once it listens (within a bounded wait);
// stopped with the test. The lines it prints afterwards are kept for the test.
class Node_Peer {
 public:
  explicit Node_Peer(const std::vector<std::string>& args) {
    if (kOnWindows) {
      peer_.fail(kNoPeersOnWindows);
      return;
    }
    peer_.start(MOSAICOR_NODE, args, [](std::string_view line) { return line == "ready"; },
                "the peer did not start (run npm ci in tests/peers)");
  }

  bool ready() const { return peer_.ready(); }
  const std::string& error() const { return peer_.error(); }
  // Every line printed after "ready" up to now.
  const std::vector<std::string>& lines() { return peer_.lines(); }

 private:
  Peer_Process peer_;
};

class Bacnet_Peer {
 public:
  struct Options {
    std::string address = "127.0.0.2";
    std::uint16_t port = 0;  // 0: a free one
    std::uint32_t instance = 1001;
    int objects = 6;
    std::string whole_list = "answer";  // answer, abort, drop
    bool rpm = true;
    bool rpm_silent = false;  // ReadPropertyMultiple never answered
    bool reuse = false;
    int flood = 0;               // I-Ams of devices that never answer, after its own
    std::uint32_t claim = 0;     // an object count that the elements...
    std::string elements;        // ...answer so: abort, drop
    int delay_ms = 0;            // every read answered so late
  };

  explicit Bacnet_Peer(Options o) : options_(std::move(o)), node_(arguments(options_)) {}

  bool ready() const { return node_.ready(); }
  const std::string& error() const { return node_.error(); }
  std::uint16_t port() const { return options_.port; }
  std::string endpoint() const { return options_.address + ":" + std::to_string(options_.port); }

 private:
  // Also chooses a free port when none is given.
  static std::vector<std::string> arguments(Options& o) {
    if (kOnWindows) return {};
    if (o.port == 0) o.port = free_udp_port(o.address == "0.0.0.0" ? "127.0.0.1" : o.address);
    std::vector<std::string> args{MOSAICOR_PEERS_DIR "/bacnet_device.js",
                                  "--interface", o.address,
                                  "--port", std::to_string(o.port),
                                  "--instance", std::to_string(o.instance),
                                  "--objects", std::to_string(o.objects),
                                  "--whole-list", o.whole_list,
                                  "--lifetime", "90"};
    if (!o.rpm) args.push_back("--no-rpm");
    if (o.rpm_silent) args.push_back("--rpm-silent");
    if (o.flood > 0) args.insert(args.end(), {"--flood", std::to_string(o.flood)});
    if (o.claim > 0) args.insert(args.end(), {"--claim", std::to_string(o.claim), "--elements", o.elements});
    if (o.reuse) args.push_back("--reuse");
    if (o.delay_ms > 0) args.insert(args.end(), {"--delay", std::to_string(o.delay_ms)});
    return args;
  }

  Options options_;
  Node_Peer node_;
};

// A BACnet router of tests/peers (bacnet_router.js): the IP side at address:port, behind it
// network `network` of `count` devices with MACs first_mac... and instances instance...
class Bacnet_Router_Peer {
 public:
  struct Options {
    std::string address = "127.0.0.30";
    std::uint16_t port = 0;  // 0: a free one
    int network = 5;
    int count = 3;
    int first_mac = 1;
    std::uint32_t instance = 5001;
    int objects = 6;
    std::string segment = "127.0.5";  // where the devices behind it listen (SEGMENT.MAC)
    int unrouted = -1;                // the MAC whose answers come back without their source
  };

  explicit Bacnet_Router_Peer(Options o) : options_(std::move(o)), node_(arguments(options_)) {}

  bool ready() const { return node_.ready(); }
  const std::string& error() const { return node_.error(); }
  std::uint16_t port() const { return options_.port; }
  std::string endpoint() const { return options_.address + ":" + std::to_string(options_.port); }

 private:
  static std::vector<std::string> arguments(Options& o) {
    if (kOnWindows) return {};
    if (o.port == 0) o.port = free_udp_port(o.address);
    return {MOSAICOR_PEERS_DIR "/bacnet_router.js", "--interface", o.address, "--port", std::to_string(o.port),
            "--network", std::to_string(o.network), "--count", std::to_string(o.count),
            "--first-mac", std::to_string(o.first_mac), "--instance", std::to_string(o.instance),
            "--objects", std::to_string(o.objects), "--segment", o.segment,
            "--unrouted", std::to_string(o.unrouted), "--lifetime", "90"};
  }

  Options options_;
  Node_Peer node_;
};

// A BBMD of tests/peers (bacnet_bbmd.js) on its own 127.0.0.x and a free port, serving
// the devices given; its events ("registered 127.0.0.1:PORT ttl N", "deleted ...",
// "expired ...", "refused ...", "distributed ...") come back as lines.
class Bbmd_Peer {
 public:
  struct Options {
    std::string address = "127.0.0.20";
    std::vector<std::string> serve;  // ADDRESS:PORT of each device
    bool refuse = false;             // every registration answered with a NAK
    std::uint16_t port = 0;          // chosen free
  };

  explicit Bbmd_Peer(Options o) : options_(std::move(o)), node_(arguments(options_)) {}

  bool ready() const { return node_.ready(); }
  const std::string& error() const { return node_.error(); }
  std::string endpoint() const { return options_.address + ":" + std::to_string(options_.port); }
  std::uint16_t port() const { return options_.port; }
  const std::vector<std::string>& events() { return node_.lines(); }
  // The events that start with `prefix`.
  std::vector<std::string> events(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : events())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

 private:
  static std::vector<std::string> arguments(Options& o) {
    if (kOnWindows) return {};
    o.port = free_udp_port(o.address);
    std::vector<std::string> args{MOSAICOR_PEERS_DIR "/bacnet_bbmd.js", "--interface", o.address,
                                  "--port", std::to_string(o.port), "--lifetime", "90"};
    for (const std::string& device : o.serve) args.insert(args.end(), {"--serve", device});
    if (o.refuse) args.push_back("--refuse");
    return args;
  }

  Options options_;
  Node_Peer node_;
};

}  // namespace mosaicor::test
