#include "core/common/integer_text.h"

#include <limits>

namespace mosaicor {
namespace {

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Reads the rule into a value bounded by [min, max]; nullopt when no number.
std::optional<std::int64_t> read_bounded(std::string_view s, std::int64_t min, std::int64_t max) {
  // Most cells are a few plain digits: up to nine of them always fit both ranges read here
  // (32 and 64 bits), so they need neither the prefixes nor the range checks below.
  if (!s.empty() && s.size() <= 9 && min <= 0 && max >= 999999999) {
    std::int64_t value = 0;
    std::size_t k = 0;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) value = value * 10 + (s[k] - '0');
    if (k == s.size()) return value;
  }
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return std::nullopt;
  // Accumulate the magnitude in unsigned 64 bits and stop as soon as it leaves the range.
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(min + 1)) + 1
                                       : static_cast<std::uint64_t>(max);
  // One division per number, not per digit: past `cutoff` (or at it with a digit above
  // `last_digit`) the next digit would leave the range.
  const auto b = static_cast<std::uint64_t>(base);
  // (Constant divisors: the compiler turns them into multiplications.)
  const std::uint64_t cutoff = base == 10 ? limit / 10 : limit / 16;
  const std::uint64_t last_digit = base == 10 ? limit % 10 : limit % 16;
  std::uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const int d = digit_value(s[i], base);
    if (d < 0) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(d);
    if (magnitude > cutoff || (magnitude == cutoff && digit > last_digit)) return std::nullopt;
    magnitude = magnitude * b + digit;
  }
  if (negative) {
    if (magnitude == 0) return 0;
    return -static_cast<std::int64_t>(magnitude - 1) - 1;
  }
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::optional<std::int32_t> read_integer(std::string_view text) {
  auto v = read_bounded(text, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

std::optional<std::int64_t> read_integer64(std::string_view text) {
  return read_bounded(text, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max());
}

std::int32_t read_integer_or(std::string_view text, std::int32_t fallback) {
  return read_integer(text).value_or(fallback);
}

bool is_integer_in(std::string_view text, std::int64_t lo, std::int64_t hi) {
  // 64-bit bounds need the 64-bit reading; everything else follows the 32-bit rule.
  const bool wide = lo < std::numeric_limits<std::int32_t>::min() ||
                    hi > std::numeric_limits<std::int32_t>::max();
  std::optional<std::int64_t> v;
  if (wide) v = read_integer64(text);
  else if (auto n = read_integer(text)) v = *n;
  return v && *v >= lo && *v <= hi;
}

}  // namespace mosaicor
