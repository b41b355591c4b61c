/*
 * Turns UTF-8 text into single-byte bank text by way of UTF-16.
 */
#include "core/compiler/text_field.h"

#include "core/common/utf16.h"

namespace mosaicor {

std::string Text_Field_Bytes(std::string_view utf8, std::size_t width) {
  const std::u16string units = utf16_units(utf8);
  std::string bytes;
  // U+20AC is stored as AC; a surrogate pair takes two bytes.
  for (std::size_t i = 0; i < units.size() && i < width; ++i)
    bytes.push_back(static_cast<char>(units[i] & 0xFF));
  return bytes;
}

}  // namespace mosaicor
