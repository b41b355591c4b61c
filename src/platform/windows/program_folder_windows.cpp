#include "platform/program_folder.h"

#include <filesystem>
#include <vector>

#include <windows.h>

#include "core/common/paths.h"

namespace mosaicor::platform {

std::string program_folder() {
  // Grows the buffer until the whole name fits (paths may be longer than MAX_PATH).
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size())
      return path_text(std::filesystem::path(std::wstring(buffer.data(), n)).parent_path());
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace mosaicor::platform
