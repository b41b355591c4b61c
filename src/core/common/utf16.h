#pragma once
#include <string>
#include <string_view>

namespace mosaicor {

// The UTF-16 code units of UTF-8 text: what "a character" counts in the documents' limits.
// Invalid UTF-8 counts as U+FFFD (common/utf8.h), one unit for each invalid part.
std::u16string utf16_units(std::string_view utf8);

}  // namespace mosaicor
