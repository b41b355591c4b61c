#include "platform/restart_self.h"

namespace mosaicor::platform {

// The simulator runs on Linux; Windows builds get a restart that says so.
Status restart_self(const std::vector<std::string>&) {
  return Status::failure("a restart is not available in this build", Error_Kind::System);
}

}  // namespace mosaicor::platform
