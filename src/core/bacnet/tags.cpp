/*
 * Reads and writes the tags that precede each encoded item, and the integer contents behind them.
 * The put functions append to a string, the read functions advance a Byte_Reader whose failure
 * flag persists across calls. Reading a context field first peeks at the tag, so a field that is
 * not there leaves the reader where it was and the caller can try another.
 */
#include "core/bacnet/tags.h"

namespace mosaicor::bacnet {
namespace {

// Deeper nesting than any property the tables read is a hostile datagram.
constexpr int kMaxDepth = 16;

}  // namespace

std::optional<Tag> read_tag(Byte_Reader& in) {
  const std::uint8_t first = in.u8();
  Tag t;
  t.number = first >> 4;
  // The number has four bits; 15 there announces that the real number follows in its own byte,
  // ahead of any length bytes.
  if (t.number == 15) t.number = in.u8();
  const bool context = first & 0x08;
  const std::uint8_t lvt = first & 0x07;
  t.kind = context ? Tag::Kind::Context : Tag::Kind::Application;
  if (context && lvt == 6) {
    t.kind = Tag::Kind::Opening;
  } else if (context && lvt == 7) {
    t.kind = Tag::Kind::Closing;
  } else if (!context && t.number == 1) {
    t.length = lvt;  // Boolean: the value sits in the tag
    if (lvt > 1) in.fail();
  } else if (lvt < 5) {
    t.length = lvt;
  } else if (lvt == 5) {
    t.length = in.u8();
    // The length grows in steps: up to 4 in the tag byte, up to 253 in one more byte, then 254 or
    // 255 announcing 16 or 32 bits. Length 300 reads as 5 in the tag byte, then 254, 0x01, 0x2C.
    if (t.length == 254) t.length = in.u16();
    else if (t.length == 255) t.length = in.u32();
  } else {
    in.fail();  // 6 and 7 belong to context tags
  }
  // An opening or closing tag has no content of its own, and a Boolean's length is its value, so
  // these must not be measured against the bytes left.
  const bool has_content = t.kind == Tag::Kind::Context ||
                           (t.kind == Tag::Kind::Application && t.number != 1);
  if (has_content && t.length > in.left()) in.fail();
  if (!in.ok()) return std::nullopt;
  return t;
}

std::optional<Tag> peek_tag(const Byte_Reader& in) {
  Byte_Reader copy = in;
  return read_tag(copy);
}

// A primitive leaves the depth at 0 and ends the loop after one pass; an opening tag keeps it
// running until the depth is back at 0. A closing tag met first would take the depth to -1 and
// returns false.
bool skip_item(Byte_Reader& in) {
  int depth = 0;
  do {
    const std::optional<Tag> t = read_tag(in);
    if (!t) return false;
    if (t->kind == Tag::Kind::Opening) {
      if (++depth > kMaxDepth) return false;
    } else if (t->kind == Tag::Kind::Closing) {
      if (--depth < 0) return false;
    } else if (!(t->kind == Tag::Kind::Application && t->number == 1)) {
      in.bytes(t->length);
    }
  } while (depth > 0 && in.ok());
  return in.ok();
}

// Writes number and length in the order read_tag expects. For an application Boolean the caller
// passes the value, 0 or 1, as the length.
void put_tag(std::string& out, Tag::Kind kind, std::uint8_t number, std::uint32_t length) {
  std::uint8_t first = kind == Tag::Kind::Application ? 0 : 0x08;
  std::uint8_t lvt = 0;
  bool extended_length = false;
  if (kind == Tag::Kind::Opening) lvt = 6;
  else if (kind == Tag::Kind::Closing) lvt = 7;
  else if (length < 5) lvt = static_cast<std::uint8_t>(length);
  else lvt = 5, extended_length = true;
  first |= lvt;
  if (number < 15) {
    put_u8(out, first | (number << 4));
  } else {
    put_u8(out, first | 0xF0);
    put_u8(out, number);
  }
  if (!extended_length) return;
  if (length < 254) {
    put_u8(out, length);
  } else if (length <= 0xFFFF) {
    put_u8(out, 254);
    put_be16(out, length);
  } else {
    put_u8(out, 255);
    put_be32(out, length);
  }
}

void put_opening(std::string& out, std::uint8_t number) { put_tag(out, Tag::Kind::Opening, number, 0); }
void put_closing(std::string& out, std::uint8_t number) { put_tag(out, Tag::Kind::Closing, number, 0); }

std::string unsigned_bytes(std::uint64_t v) {
  std::string out;
  // Starts at one byte so that zero still gets content, which unsigned_of requires. For 300 the
  // loop stops at two bytes, 0x01 0x2C.
  int bytes = 1;
  while (bytes < 8 && (v >> (8 * bytes)) != 0) ++bytes;
  for (int i = bytes - 1; i >= 0; --i) put_u8(out, static_cast<std::uint32_t>(v >> (8 * i)));
  return out;
}

std::string signed_bytes(std::int64_t v) {
  int bytes = 1;
  // The shortest two's complement form whose sign bit still says the sign.
  while (bytes < 8) {
    // One byte holds -128 to 127, so 127 takes one byte and 128 takes two, 0x00 0x80. The loop
    // tests at most seven bytes; eight need no test, as every value fits.
    const std::int64_t low = -(std::int64_t{1} << (8 * bytes - 1));
    const std::int64_t high = (std::int64_t{1} << (8 * bytes - 1)) - 1;
    if (v >= low && v <= high) break;
    ++bytes;
  }
  std::string out;
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = bytes - 1; i >= 0; --i) put_u8(out, static_cast<std::uint32_t>(u >> (8 * i)));
  return out;
}

std::optional<std::uint64_t> unsigned_of(std::string_view content) {
  if (content.empty() || content.size() > 8) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : content) v = (v << 8) | static_cast<std::uint8_t>(c);
  return v;
}

std::optional<std::int64_t> signed_of(std::string_view content) {
  const std::optional<std::uint64_t> u = unsigned_of(content);
  if (!u) return std::nullopt;
  const unsigned bits = static_cast<unsigned>(content.size() * 8);
  // Full width needs no sign extension, only a reinterpretation of the bits.
  if (bits == 64) return static_cast<std::int64_t>(*u);
  const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  // Flipping the sign bit and subtracting its weight extends the sign. The byte 0xFF becomes 0x7F,
  // and 127 - 128 gives -1; 0x05 becomes 133, and 133 - 128 gives 5.
  return static_cast<std::int64_t>((*u ^ sign)) - static_cast<std::int64_t>(sign);
}

void put_context_unsigned(std::string& out, std::uint8_t number, std::uint64_t v) {
  const std::string content = unsigned_bytes(v);
  put_tag(out, Tag::Kind::Context, number, static_cast<std::uint32_t>(content.size()));
  out += content;
}

void put_context_object_id(std::string& out, std::uint8_t number, std::uint32_t packed) {
  put_tag(out, Tag::Kind::Context, number, 4);
  put_be32(out, packed);
}

std::optional<std::uint64_t> read_context_unsigned(Byte_Reader& in, std::uint8_t number) {
  const std::optional<Tag> t = peek_tag(in);
  if (!t || !t->is_context(number)) return std::nullopt;
  read_tag(in);
  const std::optional<std::uint64_t> v = unsigned_of(in.bytes(t->length));
  // The tag matched and is already consumed, so content that is empty or longer than 8 bytes is an
  // error and not an absent field.
  if (!v) in.fail();
  return v;
}

std::optional<std::uint32_t> read_context_object_id(Byte_Reader& in, std::uint8_t number) {
  const std::optional<Tag> t = peek_tag(in);
  // A wrong length counts as no match: nothing is consumed and the reader does not fail, so a
  // caller that needs the field must treat nullopt as an error itself.
  if (!t || !t->is_context(number) || t->length != 4) return std::nullopt;
  read_tag(in);
  return in.u32();
}

}  // namespace mosaicor::bacnet
