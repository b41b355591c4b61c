#include "platform/program_folder.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace mosaicor::platform {

std::string program_folder() {
  namespace fs = std::filesystem;
#if defined(_WIN32)
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  fs::path exe(std::wstring(buf, n));
#else
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::current_path() / "mosaicor";
#endif
  return exe.parent_path().string();
}

}  // namespace mosaicor::platform
