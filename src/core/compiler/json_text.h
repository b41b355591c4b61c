#pragma once
#include <string>
#include <string_view>

namespace mosaicor {

// A JSON string literal (quotes included) of UTF-8 text; bytes that are no valid UTF-8
// (texts of the banks are one byte per character) are written as \u00XX.
std::string json_string(std::string_view text);

}  // namespace mosaicor
