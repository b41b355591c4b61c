#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/bacnet/byte_reader.h"

namespace mosaicor::bacnet {

// The tag in front of every encoded item: an application tag (the number is the data type),
// a context tag (the number is the field), or the opening/closing of a constructed field.
struct Tag {
  enum class Kind : std::uint8_t { Application, Context, Opening, Closing };
  Kind kind = Kind::Application;
  std::uint8_t number = 0;
  // Content length in bytes; for an application Boolean the value itself.
  std::uint32_t length = 0;
  bool is_context(std::uint8_t n) const { return kind == Kind::Context && number == n; }
  bool is_opening(std::uint8_t n) const { return kind == Kind::Opening && number == n; }
  bool is_closing(std::uint8_t n) const { return kind == Kind::Closing && number == n; }
};

// Reads a tag; nullopt (reader failed) when it is cut short or its length runs past the bytes.
std::optional<Tag> read_tag(Byte_Reader& in);
// The next tag without consuming it.
std::optional<Tag> peek_tag(const Byte_Reader& in);
// Skips one item: a primitive, or a constructed field up to its closing tag (bounded depth).
bool skip_item(Byte_Reader& in);

void put_tag(std::string& out, Tag::Kind kind, std::uint8_t number, std::uint32_t length);
void put_opening(std::string& out, std::uint8_t number);
void put_closing(std::string& out, std::uint8_t number);

// Contents without their tag: the shortest big-endian forms.
std::string unsigned_bytes(std::uint64_t v);
std::string signed_bytes(std::int64_t v);
// Decodes a content of 1..8 bytes; nullopt for an empty or longer one.
std::optional<std::uint64_t> unsigned_of(std::string_view content);
std::optional<std::int64_t> signed_of(std::string_view content);

// Context-tagged primitives as the services use them.
void put_context_unsigned(std::string& out, std::uint8_t number, std::uint64_t v);
void put_context_object_id(std::string& out, std::uint8_t number, std::uint32_t packed);
// Reads a context tag `number` with unsigned content; nullopt when the next item is not it.
std::optional<std::uint64_t> read_context_unsigned(Byte_Reader& in, std::uint8_t number);
std::optional<std::uint32_t> read_context_object_id(Byte_Reader& in, std::uint8_t number);

}  // namespace mosaicor::bacnet
