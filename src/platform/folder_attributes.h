#pragma once
#include <string>

namespace mosaicor::platform {

// True when the system marks the folder hidden or system (Windows attributes). Names that
// start with a dot are hidden on every system; the core's folder list tests those itself.
bool is_hidden_or_system_folder(const std::string& path);

}  // namespace mosaicor::platform
