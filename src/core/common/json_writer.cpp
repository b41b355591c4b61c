/*
 * Builds JSON text by appending to strings. The literal functions turn raw text into quoted,
 * escaped JSON, and the object and array functions join pieces that are already JSON, adding only
 * punctuation and indentation. A raw text passed as a value or item would therefore come out
 * unquoted.
 */
#include "core/common/json_writer.h"

#include <cstdio>

#include "core/common/ip_endpoint.h"
#include "core/common/utf16.h"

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
    // Six characters and the terminating zero fit in buf; a character beyond U+FFFF arrives as two
    // units and so becomes two escapes.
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

std::string json_ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return '"' + ipv4_text({a, b, c, d}) + '"';
}

std::string json_byte_string(std::string_view bytes) {
  std::string out = "\"";
  for (const char b : bytes) append_unit(out, static_cast<unsigned char>(b));
  return out + "\"";
}

// Pieces are appended one by one rather than joined as "{" + text: GCC 12 inlines that
// prefix insert and warns of an overlap that cannot happen (-Wrestrict).
std::string Json_Object::line() const {
  std::string out = "{";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i) out += ", ";
    out += json_string(members_[i].first);
    out += ": ";
    // Goes in as it stands, while the key above is escaped here.
    out += members_[i].second;
  }
  out += '}';
  return out;
}

std::string Json_Object::block(int indent) const {
  // Only the start of each member is padded, not the later lines of its value: a block nested in
  // block(0) must itself be made with indent 2 for its closing brace to line up.
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  std::string out = "{";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    // The comma comes before each later member, so none trails the last one.
    out += i ? ",\n" : "\n";
    out += pad;
    out += json_string(members_[i].first);
    out += ": ";
    out += members_[i].second;
  }
  out += '\n';
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '}';
  return out;
}

std::string json_array_line(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += items[i];
  }
  out += ']';
  return out;
}

std::string json_array_block(const std::vector<std::string>& items, int indent, int step) {
  // Without this an empty list would be spread over two lines.
  if (items.empty()) return "[]";
  const std::string pad(static_cast<std::size_t>(indent + step), ' ');
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += i ? ",\n" : "\n";
    out += pad;
    out += items[i];
  }
  out += '\n';
  out.append(static_cast<std::size_t>(indent), ' ');
  out += ']';
  return out;
}

}  // namespace mosaicor
