/*
 * Turns decoded values and errors into display text. value_text picks the member of Value that
 * belongs to its tag and leaves object type names to the caller's function. The error functions
 * share two lookups, an array for classes and a switch for codes, and fall back to bare numbers
 * where no name is known.
 */
#include "core/bacnet/value_text.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace mosaicor::bacnet {
namespace {

// Without a precision, to_chars gives the fewest digits that read back as the same F. The type
// matters: a float 0.1 prints as 0.1, but widened to double first it would be 0.10000000149011612.
template <typename F>
std::string shortest(F v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating null, so the end comes from r.ptr.
  return std::string(buffer, r.ptr);
}

std::string two(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

std::string field(int v, int width) {
  if (v == 255) return std::string(static_cast<std::size_t>(width), '*');  // "any"
  return width == 2 ? two(v) : std::to_string(v);
}

// Indexed by class number, so the order must not change.
constexpr std::array<std::string_view, 8> kErrorClasses{
    "device", "object", "property", "resources", "security", "services", "vt", "communication"};

// An empty view means the code has no name here; callers test for that.
std::string_view error_code_name(std::uint32_t code) {
  switch (code) {
    case 0: return "other";
    case 2: return "configuration-in-progress";
    case 3: return "device-busy";
    case 9: return "invalid-data-type";
    case 25: return "operational-problem";
    case 27: return "read-access-denied";
    case 29: return "service-request-denied";
    case 30: return "timeout";
    case 31: return "unknown-object";
    case 32: return "unknown-property";
    case 37: return "value-out-of-range";
    case 40: return "write-access-denied";
    case 42: return "invalid-array-index";
    case 44: return "not-cov-property";
    case 45: return "optional-functionality-not-supported";
    case 50: return "property-is-not-an-array";
    default: return {};
  }
}

}  // namespace

std::string value_text(const Value& v, Object_Type_Text object_type_text) {
  switch (v.tag) {
    case App_Tag::Null: return "NULL";
    case App_Tag::Boolean: return v.boolean ? "TRUE" : "FALSE";
    case App_Tag::Unsigned:
    case App_Tag::Enumerated: return std::to_string(v.unsigned_value);
    case App_Tag::Signed: return std::to_string(v.signed_value);
    case App_Tag::Real: return shortest(v.real);
    case App_Tag::Double: return shortest(v.double_value);
    case App_Tag::Character_String: return v.bytes;
    case App_Tag::Octet_String: {
      std::string out;
      for (char c : v.bytes) {
        char hex[3];
        // The cast keeps a byte such as 0xFF from being sign-extended to FFFFFFFF where char is
        // signed.
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        out += hex;
      }
      return out;
    }
    case App_Tag::Bit_String: {
      std::string out;
      // Bits run from the highest down, and the unused ones end the last byte: A0 with 5 unused
      // gives 101. The empty check keeps the unsigned subtraction from wrapping.
      const std::size_t bits = v.bytes.size() * 8 - (v.bytes.empty() ? 0 : v.unused_bits);
      for (std::size_t i = 0; i < bits; ++i)
        out += (static_cast<unsigned char>(v.bytes[i / 8]) >> (7 - i % 8)) & 1 ? '1' : '0';
      return out;
    }
    case App_Tag::Date: {
      const auto& d = v.date_time;
      // Years count from 1900, so 124 is 2024; 255 leaves the year open.
      const std::string year = d[0] == 255 ? "****" : std::to_string(1900 + d[0]);
      return year + "-" + field(d[1], 2) + "-" + field(d[2], 2);
    }
    case App_Tag::Time: {
      const auto& t = v.date_time;
      return field(t[0], 2) + ":" + field(t[1], 2) + ":" + field(t[2], 2) + "." + field(t[3], 2);
    }
    case App_Tag::Object_Id:
      return object_type_text(v.object.type) + " " + std::to_string(v.object.instance);
  }
  // Reached only when the tag holds none of the values above.
  return {};
}

std::string object_type_number(std::uint16_t type) { return "type " + std::to_string(type); }

std::string error_class_text(std::uint32_t c) {
  if (c < kErrorClasses.size()) return std::string(kErrorClasses[c]) + " (" + std::to_string(c) + ")";
  return std::to_string(c);
}

std::string error_code_text(std::uint32_t c) {
  if (const std::string_view name = error_code_name(c); !name.empty())
    return std::string(name) + " (" + std::to_string(c) + ")";
  return std::to_string(c);
}

// The numbers always close the text, whatever names are known: 1/99 gives "object / code (1/99)",
// 9/31 gives "unknown-object (9/31)" and 9/99 just "(9/99)".
std::string error_text(const Error_Info& e) {
  std::string out;
  if (e.error_class < kErrorClasses.size()) out += std::string(kErrorClasses[e.error_class]) + " / ";
  if (const std::string_view code = error_code_name(e.error_code); !code.empty())
    out += std::string(code) + " ";
  else if (!out.empty())
    out += "code ";
  return out + "(" + std::to_string(e.error_class) + "/" + std::to_string(e.error_code) + ")";
}

}  // namespace mosaicor::bacnet
