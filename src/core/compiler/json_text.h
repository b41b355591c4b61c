#pragma once
#include <string>
#include <string_view>

namespace mosaicor {

// A JSON string literal (quotes included) of UTF-8 text; non-ASCII characters as \uXXXX.
std::string json_string(std::string_view utf8);

// A JSON string literal of a bank's text bytes (one byte per character, Latin-1).
std::string json_byte_string(std::string_view bytes);

}  // namespace mosaicor
