#pragma once
#include <string>
#include <string_view>

namespace mosaicor::test {

// A prefix and a number as one text ("r1"). Built by appending: a literal put in front of a
// std::to_string result makes GCC 12 warn falsely at -O2 (-Wrestrict).
inline std::string numbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

}  // namespace mosaicor::test
