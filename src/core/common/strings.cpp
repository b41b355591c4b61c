/*
 * Small text helpers that work on bytes and change or compare ASCII only, without the locale.
 * Those that return a string_view, split's parts included, point into the caller's text, which
 * must outlive them.
 */
#include "core/common/strings.h"

namespace mosaicor {

std::string trim_copy(std::string_view s) { return std::string(trim(s)); }

std::string_view trim_blanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string lower_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  // Compared in place: yes/no cells are tested by the thousand while a document compiles.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  // Unequal lengths cannot match, and the loop below relies on this to index b by a's size.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

std::string normalized(std::string_view s) { return upper_ascii(trim(s)); }

bool is_blank(std::string_view s) { return trim(s).empty(); }

bool is_yes(std::string_view s) { return iequals_ascii(trim(s), "Y"); }

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      // The rest after the last separator is always a part, even when empty: "a;" gives "a" and
      // "", and an empty text gives one empty part.
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

std::string printable(std::string text) {
  // Bytes from 0x80 up are left alone, so UTF-8 letters survive.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

std::string printable_line(std::string_view text) {
  // The cut must come first, since printable would turn the line breaks into '?'. With no break
  // find_first_of gives npos and substr keeps the whole text.
  return printable(std::string(text.substr(0, text.find_first_of("\r\n"))));
}

}  // namespace mosaicor
