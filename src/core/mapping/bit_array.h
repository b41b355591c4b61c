#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace mosaicor {

// The gateway's shared byte array: 1,024 bytes, bit b of byte n is array bit n * 8 + b.
inline constexpr int kSharedArrayBytes = 1024;
inline constexpr int kSharedArrayBits = kSharedArrayBytes * 8;

// Bits [begin, end) of the shared array.
struct BitSpan {
  int begin = 0;
  int end = 0;
  bool empty() const { return end <= begin; }
  int size() const { return empty() ? 0 : end - begin; }
  bool overlaps(BitSpan o) const { return begin < o.end && o.begin < end; }
  bool operator==(const BitSpan&) const = default;
};

// One flag per bit of the shared array, worked on 64 bits at a time so that a row's span
// costs a few word operations whatever its length.
class ArrayBits {
 public:
  void set(BitSpan s) {
    for_words(s, [](std::uint64_t& w, std::uint64_t mask, int) { w |= mask; });
  }
  // Sets the span; its bits that were set already are set in `twice` too.
  void set_noting_twice(BitSpan s, ArrayBits& twice) {
    for_words(s, [&](std::uint64_t& w, std::uint64_t mask, int k) {
      twice.words_[k] |= w & mask;
      w |= mask;
    });
  }
  bool any_in(BitSpan s) const {
    bool any = false;
    for_words(s, [&](const std::uint64_t& w, std::uint64_t mask, int) { any = any || (w & mask) != 0; });
    return any;
  }
  bool test(int bit) const { return (words_[bit / 64] >> (bit % 64)) & 1u; }
  // The eight bits of a byte, bit 0 lowest.
  std::uint8_t byte(int n) const { return static_cast<std::uint8_t>(words_[n / 8] >> (n % 8 * 8)); }

  // The maximal runs of clear bits inside `s`, in order.
  std::vector<BitSpan> clear_runs(BitSpan s) const {
    std::vector<BitSpan> runs;
    int bit = s.begin;
    while (bit < s.end) {
      const int start = next(bit, s.end, false);
      if (start >= s.end) break;
      const int stop = next(start, s.end, true);
      runs.push_back({start, stop});
      bit = stop;
    }
    return runs;
  }

  ArrayBits& operator|=(const ArrayBits& o) {
    for (int k = 0; k < kWords; ++k) words_[k] |= o.words_[k];
    return *this;
  }
  ArrayBits& operator&=(const ArrayBits& o) {
    for (int k = 0; k < kWords; ++k) words_[k] &= o.words_[k];
    return *this;
  }
  ArrayBits operator~() const {
    ArrayBits r;
    for (int k = 0; k < kWords; ++k) r.words_[k] = ~words_[k];
    return r;
  }
  friend ArrayBits operator&(ArrayBits a, const ArrayBits& b) { return a &= b; }
  bool none() const {
    for (std::uint64_t w : words_)
      if (w) return false;
    return true;
  }

 private:
  static constexpr int kWords = kSharedArrayBits / 64;

  static std::uint64_t mask_from(int bit) { return ~std::uint64_t{0} << bit; }

  // Calls f(word, mask, word index) for every word the span touches; the span must lie
  // inside the array.
  template <typename Self, typename F>
  static void for_words_of(Self& self, BitSpan s, F&& f) {
    if (s.empty()) return;
    const int first = s.begin / 64;
    const int last = (s.end - 1) / 64;
    for (int k = first; k <= last; ++k) {
      std::uint64_t mask = ~std::uint64_t{0};
      if (k == first) mask &= mask_from(s.begin % 64);
      if (k == last && s.end % 64) mask &= ~mask_from(s.end % 64);
      f(self.words_[k], mask, k);
    }
  }
  template <typename F>
  void for_words(BitSpan s, F&& f) { for_words_of(*this, s, f); }
  template <typename F>
  void for_words(BitSpan s, F&& f) const { for_words_of(*this, s, f); }

  // The first bit from `bit` up to `end` whose value is `value`, or `end`.
  int next(int bit, int end, bool value) const {
    while (bit < end) {
      std::uint64_t w = value ? words_[bit / 64] : ~words_[bit / 64];
      w &= mask_from(bit % 64);
      if (w) return std::min(end, bit / 64 * 64 + std::countr_zero(w));
      bit = (bit / 64 + 1) * 64;
    }
    return end;
  }

  std::array<std::uint64_t, kWords> words_{};
};

}  // namespace mosaicor
