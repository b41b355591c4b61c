#include "core/common/csv_cell.h"

namespace mosaicor {
namespace {

bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string formula_safe(std::string_view text) {
  if (!starts_formula(text)) return std::string(text);
  // Appended, not "'" + string: MinGW's GCC 12 at -O3 warns of an overlapping copy there.
  std::string safe;
  safe.reserve(text.size() + 1);
  safe += '\'';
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
  return quoted + "\"";
}

}  // namespace mosaicor
