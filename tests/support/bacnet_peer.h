#pragma once
// A BACnet/IP device of tests/peers (a Node script on @bacnet-js/client) for the tests that
// talk to the network: started on its own 127.0.0.x address and port, stopped with the test.
#include <chrono>
#include <string>
#include <vector>

#include "platform/process_start.h"
#include "platform/udp_socket.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {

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
  };

  explicit Bacnet_Peer(Options o) : options_(std::move(o)) {
    if (kOnWindows) {
      error_ = kNoPeersOnWindows;
      return;
    }
    if (options_.port == 0) options_.port = free_udp_port(options_.address == "0.0.0.0" ? "127.0.0.1" : options_.address);
    std::vector<std::string> args{MOSAICOR_PEERS_DIR "/bacnet_device.js",
                                  "--interface", options_.address,
                                  "--port", std::to_string(options_.port),
                                  "--instance", std::to_string(options_.instance),
                                  "--objects", std::to_string(options_.objects),
                                  "--whole-list", options_.whole_list,
                                  "--lifetime", "90"};
    if (!options_.rpm) args.push_back("--no-rpm");
    if (options_.rpm_silent) args.push_back("--rpm-silent");
    if (options_.flood > 0) args.insert(args.end(), {"--flood", std::to_string(options_.flood)});
    if (options_.claim > 0)
      args.insert(args.end(), {"--claim", std::to_string(options_.claim), "--elements", options_.elements});
    if (options_.reuse) args.push_back("--reuse");
    auto child = platform::Child_Process::start(MOSAICOR_NODE, args, true);
    if (!child) {
      error_ = child.error();
      return;
    }
    child_.emplace(std::move(*child));
    // Ready within a bounded wait, or never.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ready_ && std::chrono::steady_clock::now() < deadline) {
      const bool ended = child_->wait_for(std::chrono::milliseconds(50), [&](platform::Output_Stream, std::string_view line) {
        if (line == "ready") ready_ = true;
        else error_ += std::string(line) + "\n";
      });
      if (ended) break;
    }
    if (!ready_ && error_.empty()) error_ = "the device did not start (run npm ci in tests/peers)";
  }
  ~Bacnet_Peer() {
    if (child_ && !child_->ended()) child_->terminate(std::chrono::milliseconds(1000));
  }
  Bacnet_Peer(const Bacnet_Peer&) = delete;
  Bacnet_Peer& operator=(const Bacnet_Peer&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }
  std::uint16_t port() const { return options_.port; }
  std::string endpoint() const { return options_.address + ":" + std::to_string(options_.port); }

 private:
  Options options_;
  std::optional<platform::Child_Process> child_;
  bool ready_ = false;
  std::string error_;
};

}  // namespace mosaicor::test
