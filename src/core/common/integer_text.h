#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace mosaicor {

// The one reading of a number typed into a cell, an edit box, a document or a language
// file (address parts, ports and text indexes included): leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x" or "0x" (either case of x);
// nothing may follow the digits. A text out of the signed 32-bit range is no number.
std::optional<std::int32_t> read_integer(std::string_view text);

// The same rule over the signed 64-bit range (instance numbers up to 4294967295).
std::optional<std::int64_t> read_integer64(std::string_view text);

// read_integer with the default the reading operation states for a text that is no number.
std::int32_t read_integer_or(std::string_view text, std::int32_t fallback);

// True when the text reads as an integer from lo to hi inclusive.
bool is_integer_in(std::string_view text, std::int64_t lo, std::int64_t hi);

}  // namespace mosaicor
