/*
 * Reads and writes runs of bits or whole bytes in one byte array and raises a counter when a write
 * alters a byte; the accessors check no range, so the caller does, for bits with inside_array.
 */
#include "core/twin/shared_array.h"

namespace mosaicor::twin {

bool inside_array(int first_bit, int count) {
  return first_bit >= 0 && count >= 0 && first_bit + count <= kSharedArrayBits;
}

std::uint64_t Shared_Array::bits(int first_bit, int count) const {
  std::uint64_t v = 0;
  // Goes from the last bit down so that the first ends lowest: for first_bit 14 and count 4, bits
  // 6 and 7 of byte 1 become result bits 0 and 1.
  for (int i = count - 1; i >= 0; --i) {
    const int bit = first_bit + i;
    v = (v << 1) | ((bytes_[bit / 8] >> (bit % 8)) & 1u);
  }
  return v;
}

void Shared_Array::put_bits(int first_bit, int count, std::uint64_t value) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    const int bit = first_bit + i;
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (bit % 8));
    const std::uint8_t old = bytes_[bit / 8];
    const std::uint8_t now = ((value >> i) & 1u) ? (old | mask) : (old & ~mask);
    changed = changed || now != old;
    bytes_[bit / 8] = now;
  }
  // One step per call, however many bits differ.
  if (changed) ++changes_;
}

std::string Shared_Array::bytes(int position, int count) const {
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + position, static_cast<std::size_t>(count));
}

void Shared_Array::put_bytes(int position, std::string_view bytes) {
  bool changed = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    changed = changed || bytes_[position + i] != b;
    bytes_[position + i] = b;
  }
  if (changed) ++changes_;
}

}  // namespace mosaicor::twin
