#include "platform/console_window.h"

namespace mosaicor::platform {

// A terminal outlives the programs started in it.
bool console_is_own() { return false; }

void wait_for_key() {}

}  // namespace mosaicor::platform
