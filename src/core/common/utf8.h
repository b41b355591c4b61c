#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mosaicor {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of UTF-8 text that starts at `at`, which moves past it. Strict, as Unicode
// defines the form: an overlong form, an encoded surrogate, a code point above U+10FFFF, a
// stray continuation byte or a cut sequence gives U+FFFD for its longest invalid start (at
// least one byte), so the next character is read whole.
char32_t next_code_point(std::string_view utf8, std::size_t& at);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF as U+FFFD.
void append_utf8(std::string& out, char32_t cp);

// Where the run of ASCII bytes that starts at `from` ends (eight bytes at a time: large
// files are mostly ASCII).
std::size_t ascii_run_end(std::string_view text, std::size_t from);

// The text with each invalid part replaced by U+FFFD; valid text comes back unchanged.
std::string valid_utf8(std::string_view text);

}  // namespace mosaicor
