/*
 * Sets up console output and file saving at program start and returns the arguments as UTF-8. They
 * come from the wide command line, because argv may have lost characters outside the system code
 * page.
 */
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>
#include <io.h>

#include <cstdio>

#include "platform/windows/file_saving.h"
#include "platform/windows/win32_text.h"

namespace mosaicor::platform {

std::vector<std::string> start_program(int argc, char** argv) {
  SetConsoleOutputCP(CP_UTF8);
  use_system_file_saving();
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // argv is the fallback when splitting fails.
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(utf8_text(wide[i]));
  LocalFree(wide);
  return args;
}

bool standard_error_is_terminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace mosaicor::platform
