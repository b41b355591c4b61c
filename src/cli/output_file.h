#pragma once
#include <string>
#include <string_view>

#include "core/common/atomic_file.h"
#include "core/common/result.h"

namespace mosaicor::cli {

// The one rule for every output option of mosaicor-cli: "-" is standard output, anything
// else a file saved with write_file_atomically.
inline constexpr const char* kStandardOutput = "-";
Status write_output(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::Normal);

}  // namespace mosaicor::cli
