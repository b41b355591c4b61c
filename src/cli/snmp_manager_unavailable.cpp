#include "cli/snmp_manager.h"

namespace mosaicor::cli {

// This build has no net-snmp: the checkout says where it runs.
Result<std::unique_ptr<Snmp_Manager>> Snmp_Manager::open(const Snmp_Manager_Options&) {
  return Result<std::unique_ptr<Snmp_Manager>>::failure(
      "checkout needs the SNMP manager of the Linux build (net-snmp); this build has none", Error_Kind::System);
}

}  // namespace mosaicor::cli
