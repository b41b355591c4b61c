#include "core/common/windows_command_line.h"

namespace mosaicor {

std::string windows_quoted_argument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are doubled only where a quote follows them: here an escaped quote.
    if (c == '"') quoted.append(backslashes * 2 + 1, '\\');
    else quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // ... and before the closing quote, which must stay a quote (a folder "C:\a b\").
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string windows_command_line(const std::string& program, const std::vector<std::string>& args) {
  // The program's name is read by other rules (no escapes): quotes only group it.
  std::string line = "\"" + program + "\"";
  for (const std::string& a : args) {
    line += ' ';
    line += windows_quoted_argument(a);
  }
  return line;
}

}  // namespace mosaicor
