#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mosaicor {

// The UTF-16 code units of UTF-8 text: what "a character" counts in the documents' limits.
// A byte that is no valid UTF-8 stands for itself.
std::u16string utf16_units(std::string_view utf8);

// A text as a bank stores it: one byte per character (the low 8 bits of its UTF-16 code
// unit), at most `width` of them; the field's remaining bytes are zero when written.
std::string Text_Field_Bytes(std::string_view utf8, std::size_t width);

}  // namespace mosaicor
