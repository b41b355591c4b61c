#include <string>
#include <system_error>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "common/atomic_file.h"
#include "platform/windows/win32_text.h"

namespace mosaicor::platform {
namespace {

// The saved file takes the old one's place in one step, on disk before the save reports
// success.
std::error_code move_written_through(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace

std::vector<std::string> start_program(int argc, char** argv) {
  SetConsoleOutputCP(CP_UTF8);
  set_file_replacer(move_written_through);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(utf8_text(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace mosaicor::platform
