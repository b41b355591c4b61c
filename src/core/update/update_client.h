#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"

// The updater's side of the update protocol: the steps the four flags ask for, each
// request repeated until its reply comes or the attempts run out. The datagrams go
// through a Datagram_Link (a UDP socket in TCP_48153_Update, a simulated one in tests).
namespace mosaicor::update {

class Datagram_Link {
 public:
  virtual ~Datagram_Link() = default;
  virtual Status send(std::string_view datagram) = 0;
  // The next datagram that arrives within `timeout`, nullopt when none does.
  virtual std::optional<std::string> receive(std::chrono::milliseconds timeout) = 0;
};

// Exit statuses of TCP_48153_Update. 3 and 4 are left out: `mosaicor-cli update` passes the
// updater's status on and gives those two its own meanings (bank type, device not found).
enum Update_Exit : int {
  kExitSuccess = 0,
  kExitCommandLine = 1,      // not the nine fields
  kExitLocalFile = 2,        // image or bank file missing or unreadable
  kExitNoAnswer = 5,         // the device stopped answering
  kExitRefused = 6,          // the device refused an image
  kExitReadBackDiffers = 7,  // what the device holds differs from the file
  kExitNetwork = 8,          // no socket, or sending failed
};

// What the command line asks for, with the files already read.
struct Update_Job {
  bool write_firmware = false;   // FW
  bool read_firmware = false;    // FR
  bool write_banks = false;      // PW
  bool read_banks = false;       // PR
  std::string firmware;          // the image's bytes (needed by FW and FR)
  std::string bank1, bank2;      // bank1.bin and bank2.bin (needed by PW and PR)
};

struct Retry_Policy {
  std::chrono::milliseconds reply_timeout{300};
  int attempts = 10;  // per request: a silent device is given up after about 3 s
};

struct Update_Outcome {
  int exit_status = kExitSuccess;
  std::string message;  // the closing line: that every step succeeded, or what went wrong
};

using Progress = std::function<void(std::string_view line)>;

// Runs the job, reporting each step through `progress`: Hello, then firmware write, firmware read-back, banks write, banks
// read-back, as asked. `session` tells this run's replies from late ones of an earlier run.
Update_Outcome Run_Update(Datagram_Link& link, const Update_Job& job, std::uint32_t session,
                          const Retry_Policy& policy, const Progress& progress);

}  // namespace mosaicor::update
