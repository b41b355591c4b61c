#include "core/common/csv_cell.h"

namespace mosaicor {
namespace {

// A plain decimal number ("-325", "+1.5") is no formula: a value a device sent stays a number.
bool is_plain_number(std::string_view text) {
  std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
         !is_plain_number(text);
}

}  // namespace

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of a prefix inserted at -O3.
std::string formula_safe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size() + 1);
  if (starts_formula(text)) safe += '\'';
  safe += text;
  return safe;
}

std::string csv_cell(std::string_view text, char separator) {
  const bool formula = starts_formula(text);
  const std::string cell = formula_safe(text);
  if (!formula && cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace mosaicor
