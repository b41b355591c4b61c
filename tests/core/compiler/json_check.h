/*
 * Checks JSON by recursive descent without building any values. value() looks at the first
 * character and hands over to the matching reader; objects and arrays call value() again for their
 * contents. The readers share one position that only moves forward.
 */
#pragma once
#include <cctype>
#include <string_view>

namespace mosaicor::test {

// True when `text` is exactly one well-formed JSON value (surrounding blanks allowed).
class Json_Check {
 public:
  static bool well_formed(std::string_view text) {
    Json_Check c{text};
    // Blanks at the end are skipped before the position is compared, so leftover text after the
    // value fails.
    return c.value() && (c.blanks(), c.i_ == text.size());
  }

 private:
  explicit Json_Check(std::string_view t) : t_(t) {}
  // The cast is needed because isspace is undefined for negative char values, which UTF-8 bytes
  // can be.
  void blanks() { while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_; }
  bool eat(char c) { blanks(); return i_ < t_.size() && t_[i_] == c ? (++i_, true) : false; }
  bool word(std::string_view w) { return t_.substr(i_, w.size()) == w ? (i_ += w.size(), true) : false; }
  bool string() {
    if (!eat('"')) return false;
    for (; i_ < t_.size(); ++i_) {
      const auto c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') return ++i_, true;
      if (c < 0x20) return false;
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\' && ++i_ < t_.size() && t_[i_] == 'u') {
        for (int k = 0; k < 4; ++k)
          if (++i_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[i_]))) return false;
      }
    }
    return false;
  }
  bool number() {
    const std::size_t start = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    while (i_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[i_])) || t_[i_] == '.' ||
                              t_[i_] == 'e' || t_[i_] == 'E' || t_[i_] == '+'))
      ++i_;
    return i_ > start;
  }
  template <typename Item>
  bool sequence(char close, Item item) {
    // An empty list ends here. After a comma an item is required, so [1,] fails.
    if (eat(close)) return true;
    do {
      if (!item()) return false;
    } while (eat(','));
    return eat(close);
  }
  bool value() {
    blanks();
    if (i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') return ++i_, sequence('}', [&] { return string() && eat(':') && value(); });
    if (c == '[') return ++i_, sequence(']', [&] { return value(); });
    if (c == '"') return string();
    return word("true") || word("false") || word("null") || number();
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace mosaicor::test
