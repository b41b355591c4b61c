#pragma once
// The one check of every numeric option of mosaicor-cli: a finite number from `min` to `max`.
// A range alone lets NaN through (no comparison with it is true), however it is written
// ("nan", "NaN", "-nan(0x1)"); infinities and numbers beyond a double are refused with it.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

namespace mosaicor::cli {

// Why `text`, read as a number, is not finite; empty when it is finite or no number.
inline std::string not_finite(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() && (!std::isfinite(value) || errno == ERANGE)) return "Value " + text + " is no finite number";
  return {};
}

template <typename T>
CLI::Validator number_in(T min, T max) {
  const CLI::Range range(min, max);
  return CLI::Validator(
      [range](std::string& text) -> std::string {
        if (std::string why = not_finite(text); !why.empty()) return why;
        return range(text);
      },
      range.get_description());
}

// For a positional word that is a number or, where words move up (read over MS/TP without
// ADDRESS), a name: a number it holds must be finite; the range is checked where it is read.
inline CLI::Validator finite_if_number() {
  return CLI::Validator([](std::string& text) { return not_finite(text); }, "");
}

}  // namespace mosaicor::cli
