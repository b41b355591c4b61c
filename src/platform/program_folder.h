#pragma once
#include <string>

namespace mosaicor::platform {

// The folder of the running executable, without a trailing separator.
std::string program_folder();

}  // namespace mosaicor::platform
