#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Little-endian stores and loads of the banks' numbers (lowest byte at the lowest offset).
namespace mosaicor {

inline void put_le16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put_le32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A text field: the bytes (already cut to the width by Text_Field_Bytes), zeros behind.
inline void put_text(std::uint8_t* at, std::string_view bytes, std::size_t width) {
  const std::size_t n = bytes.size() < width ? bytes.size() : width;
  std::memcpy(at, bytes.data(), n);
  std::memset(at + n, 0, width - n);
}

inline std::uint16_t get_le16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t get_le32(const std::uint8_t* at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
  return v;
}

}  // namespace mosaicor
