/*
 * Routes finished bytes to a file or to standard output, with one Status for both.
 */
#include "cli/output_file.h"

#include "core/common/atomic_file.h"
#include "platform/standard_streams.h"

namespace mosaicor::cli {

Status write_output(const std::string& path, std::string_view bytes, FileAccess access) {
  if (path != kStandardOutput) return write_file_atomically(path, bytes, access);
  // `access` plays no part here: it applies to files alone.
  if (platform::write_standard_output(bytes)) return {};
  return Status::failure("Cannot write to standard output", Error_Kind::Cannot_Write);
}

}  // namespace mosaicor::cli
