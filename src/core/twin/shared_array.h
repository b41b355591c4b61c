#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/mapping/bit_array.h"

namespace mosaicor::twin {

// The gateway's shared byte array as the twin runs it. Array bit n * 8 + b is bit b of
// byte n (bit 0 the lowest), and a value of several bits or bytes lies little-endian from
// its first bit: its lowest bit at the first bit, so a 16-bit value at byte 10 has its low
// byte in byte 10 and its high byte in byte 11, as the banks store their numbers.
class Shared_Array {
 public:
  // Up to 64 bits from `first_bit`, as an unsigned number. The bits must lie in the array.
  std::uint64_t bits(int first_bit, int count) const;
  void put_bits(int first_bit, int count, std::uint64_t value);

  // `count` bytes from `position`. The bytes must lie in the array.
  std::string bytes(int position, int count) const;
  // Writes the bytes from `position`.
  void put_bytes(int position, std::string_view bytes);

  // Counts every change of a byte's value: readers compare it to see whether to look again.
  std::uint64_t changes() const { return changes_; }

 private:
  std::array<std::uint8_t, kSharedArrayBytes> bytes_{};
  std::uint64_t changes_ = 0;
};

// Whether bits [first_bit, first_bit + count) lie inside the array.
bool inside_array(int first_bit, int count);

}  // namespace mosaicor::twin
