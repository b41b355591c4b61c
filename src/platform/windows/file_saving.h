#pragma once
#include <filesystem>
#include <system_error>

#include "platform/file_saving.h"

namespace mosaicor::platform {

// The access list of a file of secrets: full access for the user this process runs as,
// nothing for anyone else, nothing inherited from the folder.
std::error_code set_owner_only_access_list(const std::filesystem::path& file);

}  // namespace mosaicor::platform
