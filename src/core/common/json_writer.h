#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one way JSON is written: values are JSON text, built from these pieces.
namespace mosaicor {

// A JSON string literal (quotes included) of UTF-8 text: ASCII only, the rest as \uXXXX (a
// console of any code page shows it whole); invalid UTF-8 as U+FFFD, so no lone surrogate.
std::string json_string(std::string_view utf8);

// A JSON string literal of a bank's text bytes (one byte per character, Latin-1).
std::string json_byte_string(std::string_view bytes);

// A JSON string literal of a dotted IPv4 address, the numbers in the order given.
std::string json_ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);

inline std::string json_bool(bool v) { return v ? "true" : "false"; }

// Members of one JSON object in the order they were added, each value already JSON text.
class Json_Object {
 public:
  Json_Object& add(std::string_view key, std::string value) {
    members_.emplace_back(std::string(key), std::move(value));
    return *this;
  }
  template <std::integral T>
  Json_Object& add_number(std::string_view key, T v) {
    return add(key, std::to_string(v));
  }
  Json_Object& add_bool(std::string_view key, bool v) { return add(key, json_bool(v)); }
  Json_Object& add_string(std::string_view key, std::string_view utf8) { return add(key, json_string(utf8)); }

  // {"a": 1, "b": 2}
  std::string line() const;
  // One member a line, indented by `indent` + 2 spaces; the closing brace at `indent`.
  std::string block(int indent) const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

// [a, b] on one line.
std::string json_array_line(const std::vector<std::string>& items);
// One item a line, indented by `indent` + `step` spaces, the closing bracket at `indent`; []
// when empty.
std::string json_array_block(const std::vector<std::string>& items, int indent, int step = 2);

}  // namespace mosaicor
