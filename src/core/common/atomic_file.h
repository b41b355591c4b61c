#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/result.h"

namespace mosaicor {

enum class FileAccess { Normal, OwnerOnly };

// Replaces the file at path with bytes: writes a temporary file beside it, flushes it
// and renames it over the old one, so a failed save leaves the old file whole.
// OwnerOnly creates the file readable and writable by its owner alone (it holds secrets).
// Returns the file system's message on failure.
Status write_file_atomically(const std::string& path, std::string_view bytes,
                             FileAccess access = FileAccess::Normal);

// How the finished temporary file takes the old one's place. The default is the standard
// library's rename; the platform layer sets the system's own form at start (Windows: a move
// written through to the disk before it returns).
using File_Replacer = std::error_code (*)(const std::filesystem::path& from, const std::filesystem::path& to);
void set_file_replacer(File_Replacer replacer);
// How a new file is made readable and writable by its owner alone. The default sets the
// owner/group/other mode bits; Windows has none and sets an access list instead.
using Owner_Only_Access = std::error_code (*)(const std::filesystem::path& file);
void set_owner_only_access(Owner_Only_Access restrict_to_owner);

// The steps of a save, for tests that make one of them fail.
enum class WriteStep { Open, Write, Flush, Rename };

// Test seam: when set, called before each step; returning true makes that step fail
// (a Write failure writes half of the bytes first, as a full disk would).
using WriteFaultInjector = std::function<bool(WriteStep, const std::string& path)>;
void set_write_fault_injector(WriteFaultInjector injector);

}  // namespace mosaicor
