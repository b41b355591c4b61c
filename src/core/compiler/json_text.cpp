/*
 * Builds JSON string literals in plain ASCII: both text functions pass their input unit by unit
 * through append_unit, which escapes quotes, backslashes and whatever is not printable ASCII.
 */
#include "compiler/json_text.h"

#include <cstdio>

#include "compiler/text_field.h"

namespace mosaicor {
namespace {

void append_unit(std::string& out, char16_t u) {
  if (u == '"') {
    out += "\\\"";
  } else if (u == '\\') {
    out += "\\\\";
  } else if (u >= 0x20 && u < 0x7F) {
    out.push_back(static_cast<char>(u));
  } else {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(u));
    out += buf;
  }
}

}  // namespace

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (const char16_t u : utf16_units(utf8)) append_unit(out, u);
  return out + "\"";
}

std::string json_byte_string(std::string_view bytes) {
  std::string out = "\"";
  for (const char b : bytes) append_unit(out, static_cast<unsigned char>(b));
  return out + "\"";
}

std::string json_ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  // The longest result takes 17 characters and the terminating zero.
  char buf[20];
  std::snprintf(buf, sizeof buf, "\"%u.%u.%u.%u\"", unsigned{a}, unsigned{b}, unsigned{c}, unsigned{d});
  return buf;
}

}  // namespace mosaicor
