#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mosaicor {

// A JSON string literal (quotes included) of UTF-8 text; non-ASCII characters as \uXXXX.
std::string json_string(std::string_view utf8);

// A JSON string literal of a bank's text bytes (one byte per character, Latin-1).
std::string json_byte_string(std::string_view bytes);

// A JSON string literal of a dotted IPv4 address, the numbers in the order given.
std::string json_ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);

}  // namespace mosaicor
