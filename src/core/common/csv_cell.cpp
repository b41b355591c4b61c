#include "core/common/csv_cell.h"

namespace mosaicor {
namespace {

bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string formula_safe(std::string_view text) {
  // Appended rather than "'" + string: MinGW's GCC 12 sees a false overlap there (-Wrestrict).
  std::string out;
  if (starts_formula(text)) out += '\'';
  out += text;
  return out;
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
  return quoted + "\"";
}

}  // namespace mosaicor
