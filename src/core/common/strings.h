#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mosaicor {

// Trims characters with code 32 or lower from both ends (blanks and control characters).
// Inline: readers call it for every field.
inline std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}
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
// A yes/no text that says yes: "Y" in either case, blanks around it allowed. The rule of
// the BACnet tables and EDE files; the SNMP tables allow no blanks (is_snmp_yes).
bool is_yes(std::string_view s);
std::vector<std::string_view> split(std::string_view s, char sep);
// A text from a peer (a device's name or value, the updater's partner) made safe for a
// terminal line: control characters (escape sequences, tabs, line breaks) become '?'.
std::string printable(std::string text);
// The same, cut to its first line: nothing after a line break can pass for a line of ours.
std::string printable_line(std::string_view text);

}  // namespace mosaicor
