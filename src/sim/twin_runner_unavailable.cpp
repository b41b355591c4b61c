#include <iostream>

#include "sim/twin_runner.h"

namespace mosaicor::sim {

// The twin's SNMP agent is net-snmp's, which this build was made without: the boot port works,
// --run says where the twin runs.
Run_End run_twin(const Run_Options&, const std::atomic<bool>&) {
  std::cerr << "gw48153-sim: --run needs net-snmp's agent, which this build was made without "
               "(scripts/install-windows-netsnmp.sh builds it); this build keeps the boot port only"
            << std::endl;
  return Run_End::Failed;
}

bool twin_available() { return false; }

}  // namespace mosaicor::sim
