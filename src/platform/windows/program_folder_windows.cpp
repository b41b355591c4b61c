#include "platform/program_folder.h"

#include <filesystem>

#include <windows.h>

namespace mosaicor::platform {

std::string program_folder() {
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  return std::filesystem::path(std::wstring(buf, n)).parent_path().string();
}

}  // namespace mosaicor::platform
