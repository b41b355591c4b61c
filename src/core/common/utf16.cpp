/*
 * Turns UTF-8 into UTF-16 by decoding one code point at a time and splitting those above U+FFFF
 * into a surrogate pair.
 */
#include "core/common/utf16.h"

#include "core/common/utf8.h"

namespace mosaicor {

std::u16string utf16_units(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = next_code_point(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which gives the pair D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace mosaicor
