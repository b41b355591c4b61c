#pragma once
#include <string>
#include <string_view>

namespace mosaicor {

// The UTF-16 code units of UTF-8 text: what "a character" counts in the documents' limits.
// A byte that is no valid UTF-8 stands for itself.
std::u16string utf16_units(std::string_view utf8);

}  // namespace mosaicor
