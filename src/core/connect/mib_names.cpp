#include "core/connect/mib_names.h"

#include <cstdint>

#include "core/common/strings.h"
#include "core/mib/snmp_mib.h"

namespace mosaicor {
namespace {

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for itself
// (it is then no letter and breaks the word).
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto b = static_cast<std::uint8_t>(text[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = b & (0x3F >> more);
  if (more == 0) return 0xFFFD;
  for (; more > 0 && i < text.size(); --more) {
    const auto n = static_cast<std::uint8_t>(text[i]);
    if ((n & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (n & 0x3F);
    ++i;
  }
  return c;
}

// Latin letters with accents as the letters they are written with (ß as "ss", Æ as "Ae");
// an empty text for every other character.
std::string_view plain_latin(char32_t c) {
  // U+00C0 to U+00FF, one entry each ("" for the signs among them).
  static constexpr std::string_view kLatin1[64] = {
      "A", "A", "A", "A", "A", "A", "Ae", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "Th", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "y"};
  if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0];
  // Latin Extended-A (U+0100 to U+017F): pairs of capital and small letters, mostly.
  static constexpr std::string_view kExtendedA =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x152) return "Oe";
    if (c == 0x153) return "oe";
    const std::size_t k = c - 0x100;
    return k < kExtendedA.size() ? kExtendedA.substr(k, 1) : std::string_view{};
  }
  return {};
}

bool ends_in_digit(std::string_view s) { return !s.empty() && is_digit(static_cast<unsigned char>(s.back())); }

}  // namespace

std::string mib_identifier(std::string_view text, std::string_view prefix) {
  std::string out;
  bool new_word = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i);
    std::string_view piece;
    char ascii[2] = {0, 0};
    if (is_ascii_letter(c) || is_digit(c)) {
      ascii[0] = static_cast<char>(c);
      piece = std::string_view(ascii, 1);
    } else {
      piece = plain_latin(c);
    }
    if (piece.empty()) {
      new_word = !out.empty();
      continue;
    }
    for (char p : piece) {
      if (out.empty()) {
        p = static_cast<char>(p >= 'A' && p <= 'Z' ? p - 'A' + 'a' : p);
      } else if (new_word && p >= 'a' && p <= 'z') {
        p = static_cast<char>(p - 'a' + 'A');
      }
      new_word = false;
      out += p;
    }
  }
  // "AI_1": the first word all lower case reads better than "aI1".
  std::size_t k = 1;
  while (k < out.size() && out[k] >= 'A' && out[k] <= 'Z' && (k + 1 == out.size() || !(out[k + 1] >= 'a' && out[k + 1] <= 'z'))) {
    out[k] = static_cast<char>(out[k] - 'A' + 'a');
    ++k;
  }
  if (out.empty() || is_digit(static_cast<unsigned char>(out[0]))) return std::string(prefix) + out;
  return out;
}

void Mib_Name_Pool::reserve(std::string_view name) { used_.insert(lower_ascii(name)); }

bool Mib_Name_Pool::in_use(std::string_view name) const {
  return used_.count(lower_ascii(name)) > 0 || is_template_name(name);
}

std::string Mib_Name_Pool::take(std::string_view base, std::string_view suffix) {
  for (int n = 1;; ++n) {
    const std::string number = n == 1 ? std::string() : std::to_string(n);
    // The base gives up letters from its end until the name fits.
    for (std::size_t keep = base.size();; --keep) {
      const std::string stem = std::string(base.substr(0, keep)) + std::string(suffix);
      std::string name = number.empty() ? stem : stem + (ends_in_digit(stem) ? "n" : "") + number;
      if (name.size() > kMibNameLength && keep > 1) continue;
      name.resize(std::min(name.size(), kMibNameLength));
      if (in_use(name)) break;
      reserve(name);
      return name;
    }
  }
}

}  // namespace mosaicor
