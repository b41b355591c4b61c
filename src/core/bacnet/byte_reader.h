#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mosaicor::bacnet {

// Reads a datagram from the network front to back. Reading past the end yields zeros and
// marks the reader failed, so a decoder reads on and checks ok() once at the end; nothing
// ever reads outside the bytes.
class Byte_Reader {
 public:
  explicit Byte_Reader(std::string_view bytes) : bytes_(bytes) {}
  // The reader keeps a view: a temporary would be gone before the first read.
  explicit Byte_Reader(std::string&&) = delete;

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  bool at_end() const { return pos_ >= bytes_.size(); }
  std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }
  std::size_t position() const { return pos_; }

  std::uint8_t peek() const { return left() ? static_cast<std::uint8_t>(bytes_[pos_]) : 0; }
  std::uint8_t u8() {
    if (!left()) return fail(), 0;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>((u8() << 8) | u8()); }
  std::uint32_t u32() { return (std::uint32_t{u16()} << 16) | u16(); }
  // The next n bytes; an empty view (and a failed reader) when fewer are left.
  std::string_view bytes(std::size_t n) {
    if (n > left()) return fail(), std::string_view{};
    const std::string_view out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  std::string_view rest() { return bytes(left()); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Big-endian appenders for the encoders.
inline void put_u8(std::string& out, std::uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
inline void put_be16(std::string& out, std::uint32_t v) {
  put_u8(out, v >> 8);
  put_u8(out, v);
}
inline void put_be32(std::string& out, std::uint32_t v) {
  put_be16(out, v >> 16);
  put_be16(out, v);
}

}  // namespace mosaicor::bacnet
