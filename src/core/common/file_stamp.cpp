/*
 * Reduces a file's present content to a state, a size and a hash, so that two readings can be
 * compared with ==.
 */
#include "core/common/file_stamp.h"

#include <filesystem>

#include "core/common/paths.h"
#include "core/common/text_decoding.h"
#include "core/common/xml_document.h"

namespace mosaicor {
namespace {

// FNV-1a, 64 bits: no secret to keep, only a change to see.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and would
    // flip the high bits of h as well.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

File_Stamp stamp_of_file(const std::string& path) {
  File_Stamp stamp;
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone is not Missing: it goes
  // on to the read.
  if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file_path(path), ec))) return stamp;
  const Result<std::string> bytes = read_file_bytes(path, kDocumentLimit);
  if (!bytes) {
    stamp.state = File_Stamp::State::Unreadable;
    return stamp;
  }
  stamp.state = File_Stamp::State::Bytes;
  stamp.size = bytes->size();
  stamp.hash = fnv1a(*bytes);
  return stamp;
}

}  // namespace mosaicor
