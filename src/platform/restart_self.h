#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"

namespace mosaicor::platform {

// Replaces the running program with a fresh start of itself with `args` (the arguments
// after the program name). Every descriptor beyond the standard three is closed on the
// way, so the new start can bind the same ports. Returns only when that fails.
Status restart_self(const std::vector<std::string>& args);

}  // namespace mosaicor::platform
