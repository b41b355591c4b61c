#pragma once
// The MS/TP trunk of tests/peers/mstp_trunk.py (Python, written from the standard's frame
// and master node rules): a pseudo-terminal whose other end is a trunk of devices, for the
// tests of the serial side. Started per test and stopped with it; every wait bounded.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/peer_process.h"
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
      peer_.fail(kNoTrunkOnWindows);
      return;
    }
    const std::filesystem::path python = program_on_path("python3");
    if (python.empty()) {
      peer_.fail("python3 is not installed");
      return;
    }
    args.insert(args.begin(), MOSAICOR_PEERS_DIR "/mstp_trunk.py");
    args.insert(args.end(), {"--lifetime", "120"});
    peer_.start(python.string(), args,
                [&](std::string_view line) {
                  if (line.rfind("ready ", 0) != 0) return false;
                  path_ = std::string(line.substr(6));
                  return true;
                },
                "the MS/TP trunk did not start");
  }

  bool ready() const { return !path_.empty(); }
  const std::string& error() const { return peer_.error(); }
  // The terminal the program under test opens as its serial port.
  const std::string& path() const { return path_; }
  // The trunk's event lines up to now ("polled 1", "duplicate-seen 10", ...).
  const std::vector<std::string>& lines() { return peer_.lines(); }

 private:
  Peer_Process peer_;
  std::string path_;
};

#define ASSERT_MSTP_TRUNK(t)                                                   \
  do {                                                                         \
    if (::mosaicor::test::kOnWindows) GTEST_SKIP() << ::mosaicor::test::kNoTrunkOnWindows; \
    ASSERT_TRUE((t).ready()) << (t).error();                                   \
  } while (false)

}  // namespace mosaicor::test
