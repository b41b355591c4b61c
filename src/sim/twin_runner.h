#pragma once
#include <atomic>
#include <optional>
#include <string>

#include "sim/boot_port.h"

namespace mosaicor::sim {

struct Run_Options {
  Boot_Options boot;
  std::optional<std::string> banks_folder;  // bank1.bin and bank2.bin to load and store
  int snmp_port = 161;
  int trap_port = 162;
  std::optional<int> bacnet_port;  // default: the settings' BACnet port
  std::optional<std::string> serial;  // an MS/TP project's serial port (/dev/ttyUSB0, COM3)
  bool once = false;               // poll every BACnet read row once, print, end
  int lifetime = 0;  // seconds; 0 runs until stopped
  bool status_json = false;
};

enum class Run_End { Stopped, NewConfiguration, Failed, AllAnswered, NotAllAnswered };

// Runs the configuration of the store (after storing the banks of `banks_folder`) and keeps
// answering on the boot port, until `stop`, the lifetime, or a new configuration stored
// through the boot port (the caller then starts afresh with it). With `once`: until every
// BACnet read row has been asked once.
Run_End run_twin(const Run_Options& options, const std::atomic<bool>& stop);

// Whether this build has the twin: without it the help leaves out --run and its options (and
// --run alone says why).
bool twin_available();

}  // namespace mosaicor::sim
