#include "platform/snmp_manager.h"

namespace mosaicor::platform {

// This build has no net-snmp: the checkout says where it runs.
Result<std::unique_ptr<Snmp_Manager>> Snmp_Manager::open(const Snmp_Manager_Options&) {
  return Result<std::unique_ptr<Snmp_Manager>>::failure(
      checkout::kNoSnmpManager, Error_Kind::System);
}

}  // namespace mosaicor::platform
