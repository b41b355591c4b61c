#pragma once
// The MS/TP trunk of tests/peers/mstp_trunk.py (Python, written from the standard's frame
// and master node rules): a pseudo-terminal whose other end is a trunk of devices, for the
// tests of the serial side. Started per test and stopped with it; every wait bounded.
#include <chrono>
#include <string>
#include <vector>

#include "platform/process_start.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {

inline constexpr const char* kNoTrunkOnWindows =
    "the MS/TP trunk is a Linux program on a pseudo-terminal: windows_mstp runs the Windows programs on it "
    "through a COM port";

class Mstp_Trunk_Peer {
 public:
  // `args`: the trunk's options (--masters 3 --max-master 15 --noise ...).
  explicit Mstp_Trunk_Peer(std::vector<std::string> args) {
    if (kOnWindows) {
      error_ = kNoTrunkOnWindows;
      return;
    }
    const std::filesystem::path python = program_on_path("python3");
    if (python.empty()) {
      error_ = "python3 is not installed";
      return;
    }
    args.insert(args.begin(), MOSAICOR_PEERS_DIR "/mstp_trunk.py");
    args.insert(args.end(), {"--lifetime", "120"});
    auto child = platform::Child_Process::start(python.string(), args, true);
    if (!child) {
      error_ = child.error();
      return;
    }
    child_.emplace(std::move(*child));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (path_.empty() && std::chrono::steady_clock::now() < deadline) {
      const bool ended = child_->wait_for(std::chrono::milliseconds(50), [&](platform::Output_Stream, std::string_view line) {
        if (!path_.empty()) lines_.emplace_back(line);
        else if (line.rfind("ready ", 0) == 0) path_ = std::string(line.substr(6));
        else error_ += std::string(line) + "\n";
      });
      if (ended) break;
    }
    if (path_.empty() && error_.empty()) error_ = "the MS/TP trunk did not start";
  }
  ~Mstp_Trunk_Peer() {
    if (child_ && !child_->ended()) child_->terminate(std::chrono::milliseconds(1000));
  }
  Mstp_Trunk_Peer(const Mstp_Trunk_Peer&) = delete;
  Mstp_Trunk_Peer& operator=(const Mstp_Trunk_Peer&) = delete;

  bool ready() const { return !path_.empty(); }
  const std::string& error() const { return error_; }
  // The terminal the program under test opens as its serial port.
  const std::string& path() const { return path_; }
  // The trunk's event lines up to now ("polled 1", "duplicate-seen 10", ...).
  const std::vector<std::string>& lines() {
    if (child_ && !child_->ended())
      child_->wait_for(std::chrono::milliseconds(0),
                       [&](platform::Output_Stream, std::string_view line) { lines_.emplace_back(line); });
    return lines_;
  }

 private:
  std::optional<platform::Child_Process> child_;
  std::string path_;
  std::string error_;
  std::vector<std::string> lines_;
};

#define ASSERT_MSTP_TRUNK(t)                                                   \
  do {                                                                         \
    if (::mosaicor::test::kOnWindows) GTEST_SKIP() << ::mosaicor::test::kNoTrunkOnWindows; \
    ASSERT_TRUE((t).ready()) << (t).error();                                   \
  } while (false)

}  // namespace mosaicor::test
