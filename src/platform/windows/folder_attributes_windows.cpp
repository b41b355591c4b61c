/*
 * Looks up a path's attributes to tell hidden or system folders; a failed lookup has every bit
 * set, so it is excluded first.
 */
#include "platform/folder_attributes.h"

#include <filesystem>

#include <windows.h>

#include "core/common/paths.h"

namespace mosaicor::platform {

bool is_hidden_or_system_folder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(file_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace mosaicor::platform
