#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/byte_reader.h"

namespace mosaicor::bacnet {

// The application data types, numbered as their tags.
enum class App_Tag : std::uint8_t {
  Null = 0,
  Boolean = 1,
  Unsigned = 2,
  Signed = 3,
  Real = 4,
  Double = 5,
  Octet_String = 6,
  Character_String = 7,
  Bit_String = 8,
  Enumerated = 9,
  Date = 10,
  Time = 11,
  Object_Id = 12,
};

// An object identifier: a 10-bit type and a 22-bit instance.
struct Object_Id {
  std::uint16_t type = 0;
  std::uint32_t instance = 0;
  bool operator==(const Object_Id&) const = default;
  std::uint32_t packed() const { return (std::uint32_t{type} << 22) | (instance & 0x3FFFFF); }
  static Object_Id unpacked(std::uint32_t v) {
    return {static_cast<std::uint16_t>(v >> 22), v & 0x3FFFFF};
  }
};

inline constexpr std::uint16_t kDeviceType = 8;
inline constexpr std::uint32_t kAnyInstance = 0x3FFFFF;

// One application-tagged value. Only the members of its tag mean anything.
struct Value {
  App_Tag tag = App_Tag::Null;
  bool boolean = false;
  std::uint64_t unsigned_value = 0;  // Unsigned, Enumerated
  std::int64_t signed_value = 0;
  float real = 0;
  double double_value = 0;
  // Octet String: the octets. Character String: the text as UTF-8. Bit String: the octets.
  std::string bytes;
  std::uint8_t unused_bits = 0;  // Bit String: bits of the last octet that are no part of it
  // Date: year - 1900, month, day, weekday; Time: hour, minute, second, hundredths (255: any).
  std::array<std::uint8_t, 4> date_time{};
  Object_Id object;

  bool operator==(const Value&) const = default;

  static Value null() { return {}; }
  static Value of_boolean(bool b);
  static Value of_unsigned(std::uint64_t v);
  static Value of_signed(std::int64_t v);
  static Value of_real(float v);
  static Value of_double(double v);
  static Value of_octets(std::string octets);
  static Value of_text(std::string utf8);
  static Value of_bits(std::string octets, std::uint8_t unused_bits);
  static Value of_enumerated(std::uint64_t v);
  static Value of_date(int year, int month, int day, int weekday);
  static Value of_time(int hour, int minute, int second, int hundredths);
  static Value of_object(Object_Id id);
};

// Character sets a Character String may name.
inline constexpr std::uint8_t kCharsetUtf8 = 0;
inline constexpr std::uint8_t kCharsetUcs2 = 4;
inline constexpr std::uint8_t kCharsetIso8859_1 = 5;

// Appends the value with its application tag (Character Strings as UTF-8).
void put_value(std::string& out, const Value& v);
// Reads one application-tagged value; nullopt (reader failed) for a context tag, a length
// the type does not allow, or a character set other than UTF-8, UCS-2 and ISO 8859-1.
std::optional<Value> read_value(Byte_Reader& in);

// One item of a structured value as it was encoded: an application value, a context-tagged
// primitive (its content bytes: only the structure's type says what they mean), or a
// constructed part between an opening and a closing tag with its items.
struct Element {
  enum class Kind : std::uint8_t { Value, Context, Constructed };
  Kind kind = Kind::Value;
  std::uint8_t tag = 0;        // Context, Constructed: the tag number
  Value value;                 // Value
  std::string content;         // Context
  std::vector<Element> parts;  // Constructed
  bool operator==(const Element&) const = default;
};

// The values of a constructed field up to its closing tag `number` (consumed). Items that
// are no application value (context-tagged parts of a structure) are counted; once one is
// met, `items` holds every item of the field in order (empty while the field holds
// application values alone, so a long object list is not kept twice).
struct Value_List {
  std::vector<Value> values;
  int skipped = 0;
  std::vector<Element> items;
};
std::optional<Value_List> read_values_until_closing(Byte_Reader& in, std::uint8_t number);

}  // namespace mosaicor::bacnet
