#include "platform/standard_streams.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace mosaicor::platform {

// A console answers GetConsoleMode; a file, a pipe or NUL does not.
bool stderr_is_terminal() {
  DWORD mode = 0;
  const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

// Standard output is in text mode (the program's lines end in "\n"); a file's bytes pass in
// binary mode, so a CR LF file stays CR LF.
bool write_standard_output(std::string_view bytes) {
  std::cout.flush();
  std::fflush(stdout);
  const int fd = _fileno(stdout);
  const int old_mode = _setmode(fd, _O_BINARY);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  if (old_mode != -1) _setmode(fd, old_mode);
  return ok;
}

}  // namespace mosaicor::platform
