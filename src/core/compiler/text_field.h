#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mosaicor {

// A text as a bank stores it: one byte per character (the low 8 bits of its UTF-16 code
// unit), at most `width` of them; the field's remaining bytes are zero when written.
std::string Text_Field_Bytes(std::string_view utf8, std::size_t width);

}  // namespace mosaicor
