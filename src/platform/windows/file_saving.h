#pragma once
#include <filesystem>
#include <system_error>

namespace mosaicor::platform {

// Saved files on Windows: the finished file replaces the old one with a move written through
// to the disk, and a file of secrets gets an access list that lets its owner alone in.
void use_windows_file_saving();

// The access list of a file of secrets: full access for the user this process runs as,
// nothing for anyone else, nothing inherited from the folder.
std::error_code set_owner_only_access_list(const std::filesystem::path& file);

}  // namespace mosaicor::platform
