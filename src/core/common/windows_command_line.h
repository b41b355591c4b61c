#pragma once
#include <string>
#include <vector>

namespace mosaicor {

// The command line that makes a Windows program's C runtime hand it exactly `program`
// and `args`, one argument each: a Windows program receives one text and splits it itself
// (blanks separate, quotes group, backslashes are literal except before a quote).
std::string windows_command_line(const std::string& program, const std::vector<std::string>& args);

// One argument quoted by those rules (unchanged when nothing in it needs quoting).
std::string windows_quoted_argument(const std::string& arg);

}  // namespace mosaicor
