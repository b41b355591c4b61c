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

template <typename T>
CLI::Validator number_in(T min, T max) {
  const CLI::Range range(min, max);
  return CLI::Validator(
      [range](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && (!std::isfinite(value) || errno == ERANGE))
          return "Value " + text + " is no finite number";
        return range(text);
      },
      range.get_description());
}

}  // namespace mosaicor::cli
