#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mosaicor {

// Trims characters with code 32 or lower from both ends (blanks and control characters).
std::string_view trim(std::string_view s);
std::string trim_copy(std::string_view s);
// Trims blanks (spaces) only.
std::string_view trim_blanks(std::string_view s);
// Upper-cases ASCII letters only; other bytes (UTF-8 sequences) stay as they are.
std::string upper_ascii(std::string_view s);
// Lower-cases ASCII letters only.
std::string lower_ascii(std::string_view s);
bool iequals_ascii(std::string_view a, std::string_view b);
// Trimmed and upper-cased: the form in which names and yes/no cells compare.
std::string normalized(std::string_view s);
bool is_blank(std::string_view s);
std::vector<std::string_view> split(std::string_view s, char sep);

}  // namespace mosaicor
