/*
 * Converts values between BACnet fields, the bytes and bits of the shared array, and SNMP integers
 * or strings. A device's answer enters through store_bacnet_read, and bacnet_write_value builds
 * the value to send from the same kind of bytes; snmp_read_value and store_snmp_write do the same
 * for a manager. Multi-byte values are built and read low byte first. A conversion multiplies by
 * its factor on the way from float to integer and divides on the way back. A row that cannot run
 * or a value that cannot be held comes back as a refusal with its reason, while numbers too large
 * for a BACnet read row are clipped and flagged. The functions keep no state of their own, so the
 * array passed in is all they change.
 */
#include "core/twin/value_rules.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/mapping/map_rows.h"
#include "core/project/bacnet_vocabulary.h"

namespace mosaicor::twin {
namespace {

// Application tags of the write rows' Data_Type, as the compiler stores them.
enum Tag : std::uint8_t {
  // These numbers are compared directly with the Data_Type of a compiled row, so they cannot be
  // renumbered here alone.
  kNull = 0, kBoolean = 1, kUnsigned = 2, kSigned = 3, kReal = 4, kDouble = 5, kOctets = 6,
  kCharacters = 7, kBits = 8, kEnumerated = 9, kDate = 10, kTime = 11, kObjectId = 12,
};

// Integers are carried in 64 bits. A row may be wider, so the helpers stop at this many bytes;
// shifting a 64-bit value by 64 or more would be undefined.
constexpr int kMaxIntBytes = 8;

std::string number_text(std::int64_t v) { return std::to_string(v); }

// Bytes for the status view: quoted when they are printable text, else hexadecimal.
std::string hex(std::string_view bytes) {
  // Zero bytes at the end are left out of the text. For all-zero input find_last_not_of gives
  // npos, and npos + 1 wraps to 0, so the text is empty and shows as a pair of quotes.
  const std::string_view text = bytes.substr(0, bytes.find_last_not_of('\0') + 1);
  // A quote character inside the bytes forces the hexadecimal form, so the closing quote stays
  // unambiguous.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"'; })) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
  }
  std::string out = "0x";
  char buf[4];
  // The hexadecimal form walks all of `bytes`, so trailing zeros are visible here, unlike in the
  // quoted form.
  for (char c : bytes) {
    // The cast through uint8_t keeps a negative char from widening to FFFFFFxx, which would not
    // fit in buf.
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    out += buf;
  }
  return out;
}

// The little-endian bytes of the low `n` bytes of v.
std::string le_bytes(std::uint64_t v, int n) {
  std::string out(static_cast<std::size_t>(n), '\0');
  // Bytes past the eighth stay zero, also for a negative number; le_value ignores them when it
  // reads the row back.
  for (int i = 0; i < n && i < kMaxIntBytes; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return out;
}

std::uint64_t le_value(std::string_view bytes) {
  std::uint64_t v = 0;
  const std::size_t n = bytes.size() < kMaxIntBytes ? bytes.size() : kMaxIntBytes;
  // Starts at the highest byte used and shifts down to byte 0: the bytes 34 12 give 0x1234.
  for (std::size_t i = n; i-- > 0;) v = (v << 8) | static_cast<std::uint8_t>(bytes[i]);
  return v;
}

// Two's complement of `bits` bits read as signed.
std::int64_t sign_extended(std::uint64_t v, int bits) {
  if (bits >= 64) return static_cast<std::int64_t>(v);
  // Flipping the sign bit and subtracting it extends the sign: for 8 bits, 0xFF becomes 0x7F, and
  // 0x7F - 0x80 is -1. Needs bits >= 1 and nothing set in v above them.
  const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  return static_cast<std::int64_t>((v ^ sign) - sign);
}

// The three limit helpers need bytes >= 1; bit rows, whose Byte_Count is 0, are handled before
// they are called. Eight bytes and more take the 64-bit limit, as the shift would overflow.
std::int64_t signed_min(int bytes) {
  return bytes >= kMaxIntBytes ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t{1} << (8 * bytes - 1));
}
std::int64_t signed_max(int bytes) {
  return bytes >= kMaxIntBytes ? std::numeric_limits<std::int64_t>::max() : (std::int64_t{1} << (8 * bytes - 1)) - 1;
}
std::uint64_t unsigned_max(int bytes) {
  return bytes >= kMaxIntBytes ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << (8 * bytes)) - 1;
}

std::string float_bytes(float f) { return le_bytes(std::bit_cast<std::uint32_t>(f), 4); }
std::string double_bytes(double d) { return le_bytes(std::bit_cast<std::uint64_t>(d), 8); }

// A row's bytes: its value's bytes, zeros behind them up to the row's size.
std::string padded(std::string bytes, int size) {
  // resize would also cut a longer string, so callers check or cut the length first.
  bytes.resize(static_cast<std::size_t>(size), '\0');
  return bytes;
}

// Integers beyond 2^53 lose low digits as a double. The plain integer branches of
// store_bacnet_read therefore use the original value, not this one.
std::optional<double> as_number(const Field_Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* s = std::get_if<std::int64_t>(&v)) return static_cast<double>(*s);
  if (auto* u = std::get_if<std::uint64_t>(&v)) return static_cast<double>(*u);
  return std::nullopt;
}

// What a value that is no number is, for the messages that refuse it.
std::string value_kind(const Field_Value& v) {
  if (std::holds_alternative<Null_Value>(v)) return "a Null (a relinquished value)";
  if (std::holds_alternative<Bit_List>(v)) return "a bit string";
  if (std::holds_alternative<std::string>(v)) return "a string, date, time or object identifier";
  return "a number";
}

// Whether a value counts as "on" for a bit row.
bool is_set(const Field_Value& v) {
  if (auto n = as_number(v)) return *n != 0;
  // A string counts as on when it has a nonzero byte anywhere, whereas a bit string is judged by
  // its bit 0 alone.
  if (auto* s = std::get_if<std::string>(&v)) return s->find_first_not_of('\0') != std::string::npos;
  if (auto* b = std::get_if<Bit_List>(&v)) return !b->empty() && (*b)[0];
  return false;
}

std::string bits_bytes(const Bit_List& bits, int size) {
  std::string out(static_cast<std::size_t>(size), '\0');
  // Bit i lands in byte i / 8 with the least significant bit first: bit 9 sets the value 2 in byte
  // 1. Bits beyond the row are dropped, and the caller flags that.
  for (std::size_t i = 0; i < bits.size() && i / 8 < out.size(); ++i)
    if (bits[i]) out[i / 8] = static_cast<char>(out[i / 8] | (1 << (i % 8)));
  return out;
}

Bit_List bits_of(std::string_view bytes) {
  // The length is always a multiple of 8, since the array keeps no count of the bits a device
  // sent.
  Bit_List bits(bytes.size() * 8);
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (static_cast<std::uint8_t>(bytes[i / 8]) >> (i % 8)) & 1u;
  return bits;
}

// Rounds half away from zero, clipped to what `bytes` bytes hold as a signed number.
std::int64_t clipped_integer(double v, int bytes, bool& clipped) {
  const double r = std::round(v);
  const double lo = static_cast<double>(signed_min(bytes));
  const double hi = static_cast<double>(signed_max(bytes));
  if (r < lo) { clipped = true; return signed_min(bytes); }
  // For 8 bytes the largest integer rounds up to 2^63 as a double, which an int64 cannot hold, so
  // equality must return here before the cast below. In narrower rows a value exactly at the limit
  // is not marked as clipped.
  if (r >= hi) {
    clipped = r > hi;
    return signed_max(bytes);
  }
  return static_cast<std::int64_t>(r);
}

Result<Stored> fail(std::string m) { return Result<Stored>::failure(std::move(m), Error_Kind::Refused); }

std::string row_size_text(int n) { return "NByte is " + std::to_string(n); }

}  // namespace

// The range check applies to every row, the type checks only to those with Service 15. A bit row
// (Byte_Count 0) or a converted row may have a short Real or Double, because its value is computed
// as a number and not copied from IEEE bytes.
std::optional<std::string> bacnet_row_problem(const BACnet_Record& rec) {
  const RowBits b = bacnet_record_bits(rec);
  if (!inside_array(b.first_bit, b.bit_count)) return "runs past byte 1023 of the shared array";
  if (rec.Service == 15 && rec.Byte_Count > 0 && rec.Conversion == 0) {
    if (rec.Data_Type == kReal && rec.Byte_Count < 4) return "a Real takes 4 bytes; " + row_size_text(rec.Byte_Count);
    if (rec.Data_Type == kDouble && rec.Byte_Count < 8) return "a Double takes 8 bytes; " + row_size_text(rec.Byte_Count);
  }
  if (rec.Service == 15 && rec.Conversion != 0 &&
      (rec.Data_Type == kOctets || rec.Data_Type == kCharacters || rec.Data_Type == kBits ||
       rec.Data_Type == kDate || rec.Data_Type == kTime || rec.Data_Type == kObjectId || rec.Data_Type == kNull))
    return "an Int to Float conversion needs a numeric data type";
  return std::nullopt;
}

std::optional<std::string> snmp_row_problem(const TSNMP_Rec& rec) {
  const RowBits b = snmp_record_bits(rec);
  // This flag separates Int rows from String rows, here and in the functions that read, check and
  // store them.
  const bool is_int = rec.Flags & 0x08;
  if (is_int && (rec.NumBits < 1 || rec.NumBits > 32)) return "an Int takes 1 to 32 bits; NumBits is " + std::to_string(rec.NumBits);
  // Strings move through the byte calls of the array, which start at Position and take a count of
  // NumBits / 8.
  if (!is_int && (rec.NumBits == 0 || rec.NumBits % 8 != 0)) return "a String takes whole bytes";
  if (is_int && rec.Conversion != 0 && (rec.NumBits != 32 || rec.Bit != 0))
    return "a Float conversion takes 32 bits from bit 0 (an IEEE single)";
  if (!inside_array(b.first_bit, b.bit_count)) return "runs past byte 1023 of the shared array";
  return std::nullopt;
}

// Refusals return before the array is changed, so a failed answer leaves the row's previous bytes
// in place.
Result<Stored> store_bacnet_read(Shared_Array& array, const BACnet_Record& rec, const Field_Value& value) {
  const RowBits where = bacnet_record_bits(rec);
  if (!inside_array(where.first_bit, where.bit_count)) return fail("runs past byte 1023 of the shared array");
  // No row holds a non-number: neither its IEEE bytes nor a converted or bit form of it.
  if (const std::optional<double> v = as_number(value); v && !std::isfinite(*v))
    return fail(std::isnan(*v) ? "the device sent no number (NaN)" : "the device sent an infinite value");
  // Byte_Count 0 means a single bit. Every kind of value is accepted here, and a Null clears the
  // bit.
  if (rec.Byte_Count == 0) {
    array.put_bits(where.first_bit, 1, is_set(value) ? 1 : 0);
    return Stored{};
  }
  const int n = rec.Byte_Count;
  Stored stored;
  std::string bytes;
  if (rec.Conversion != 0) {
    const std::optional<double> v = as_number(value);
    if (!v) return fail(value_kind(value) + " cannot be converted from Float to Int");
    // The product is rounded, then clipped as a signed number. With a factor of 10 and two bytes,
    // 21.46 becomes 214.6, then 215, stored as D7 00.
    const std::int64_t i = clipped_integer(*v * conversion_factor(rec.Conversion), n, stored.clipped);
    bytes = le_bytes(static_cast<std::uint64_t>(i), n);
  } else if (auto* f = std::get_if<float>(&value)) {
    // A Real is refused rather than cut, since part of an IEEE pattern is a different number.
    // Longer rows get zeros behind it.
    if (n < 4) return fail("a Real takes 4 bytes; " + row_size_text(n));
    bytes = padded(float_bytes(*f), n);
  } else if (auto* d = std::get_if<double>(&value)) {
    if (n < 8) return fail("a Double takes 8 bytes; " + row_size_text(n));
    bytes = padded(double_bytes(*d), n);
  } else if (auto* s = std::get_if<std::int64_t>(&value)) {
    // Clipping keeps the nearest value that fits: in one byte 200 is stored as 127 and flagged,
    // where cutting the bits would give -56.
    const std::int64_t c = std::clamp(*s, signed_min(n), signed_max(n));
    stored.clipped = c != *s;
    bytes = le_bytes(static_cast<std::uint64_t>(c), n);
  } else if (auto* u = std::get_if<std::uint64_t>(&value)) {
    // Unsigned values use the full range, so one byte holds up to 255 and 300 is stored as 255 and
    // flagged.
    const std::uint64_t c = std::min(*u, unsigned_max(n));
    stored.clipped = c != *u;
    bytes = le_bytes(c, n);
  } else if (auto* o = std::get_if<std::string>(&value)) {
    stored.clipped = o->size() > static_cast<std::size_t>(n);
    bytes = padded(o->substr(0, static_cast<std::size_t>(n)), n);
  } else if (auto* b = std::get_if<Bit_List>(&value)) {
    stored.clipped = b->size() > static_cast<std::size_t>(n) * 8;
    bytes = bits_bytes(*b, n);
  } else {
    bytes = std::string(static_cast<std::size_t>(n), '\0');  // Null
  }
  array.put_bytes(rec.Position, bytes);
  return stored;
}

// Works in two stages: `number` is filled only for bit rows and conversions, and the remaining
// rows are decoded from `bytes` by the second switch.
Result<Field_Value> bacnet_write_value(const Shared_Array& array, const BACnet_Record& rec) {
  using R = Result<Field_Value>;
  if (auto problem = bacnet_row_problem(rec)) return R::failure(*problem, Error_Kind::Refused);
  const std::uint8_t tag = rec.Data_Type;
  // A Null is sent whatever the array holds.
  if (tag == kNull) return Field_Value{Null_Value{}};
  std::optional<double> number;
  std::string bytes;
  if (rec.Byte_Count == 0) {
    const RowBits where = bacnet_record_bits(rec);
    number = static_cast<double>(array.bits(where.first_bit, 1));
    // The one-byte copy serves the types that the number switch leaves to the second one.
    bytes = std::string(1, static_cast<char>(*number));
  } else {
    bytes = array.bytes(rec.Position, rec.Byte_Count);
    // Undoes the conversion of store_bacnet_read: D7 00 is read as signed 215, and a factor of 10
    // gives 21.5.
    if (rec.Conversion != 0)
      number = static_cast<double>(sign_extended(le_value(bytes), std::min<int>(rec.Byte_Count, kMaxIntBytes) * 8)) /
               conversion_factor(rec.Conversion);
  }
  if (number) {  // a bit row, or an Int to Float conversion
    switch (tag) {
      case kReal: return Field_Value{static_cast<float>(*number)};
      case kDouble: return Field_Value{*number};
      case kSigned: return Field_Value{static_cast<std::int64_t>(std::round(*number))};
      case kBits: return Field_Value{Bit_List{*number != 0}};
      case kBoolean: return Field_Value{std::uint64_t{*number != 0}};
      case kUnsigned:
      case kEnumerated:
        // Tested before rounding, so -0.4 is refused too; converting a negative number such as
        // -3.0 to an unsigned type would be undefined.
        if (*number < 0)
          return R::failure("a negative value cannot be written as " + std::string(tag == kUnsigned ? "Unsigned" : "Enumerated"),
                            Error_Kind::Refused);
        return Field_Value{static_cast<std::uint64_t>(std::round(*number))};
      default: break;  // strings from a bit row: the byte 0 or 1
    }
  }
  switch (tag) {
    case kReal: {
      // Only the first 4 bytes carry the single; any others are the zeros store_bacnet_read pads
      // with.
      const auto u = static_cast<std::uint32_t>(le_value(bytes.substr(0, 4)));
      return Field_Value{std::bit_cast<float>(u)};
    }
    case kDouble: return Field_Value{std::bit_cast<double>(le_value(bytes.substr(0, 8)))};
    case kSigned:
      return Field_Value{sign_extended(le_value(bytes), std::min<int>(static_cast<int>(bytes.size()), kMaxIntBytes) * 8)};
    case kUnsigned:
    case kEnumerated: return Field_Value{le_value(bytes)};
    case kBoolean: return Field_Value{std::uint64_t{bytes.find_first_not_of('\0') != std::string::npos}};
    case kBits: return Field_Value{bits_of(bytes)};
    // The text ends at its first zero byte. Without one, find gives npos and the whole row is the
    // text.
    case kCharacters: return Field_Value{bytes.substr(0, bytes.find('\0'))};
    default: return Field_Value{bytes};  // Octet String, Date, Time, Object ID: their bytes
  }
}

Result<Snmp_Value> snmp_read_value(const Shared_Array& array, const TSNMP_Rec& rec) {
  using R = Result<Snmp_Value>;
  if (auto problem = snmp_row_problem(rec)) return R::failure(*problem, Error_Kind::Refused);
  if (!(rec.Flags & 0x08)) {
    // A text shorter than its row ends in zero bytes: they are padding, not part of it.
    std::string bytes = array.bytes(rec.Position, rec.NumBits / 8);
    // Zero bytes inside the text stay. In an all-zero row npos + 1 wraps to 0 and everything is
    // erased, leaving an empty string.
    bytes.erase(bytes.find_last_not_of('\0') + 1);
    return Snmp_Value{std::move(bytes)};
  }
  if (rec.Conversion != 0) {
    const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(array.bits(rec.Position * 8, 32)));
    // NaN fails both comparisons in clipped_integer and would reach its integer cast, which is
    // undefined for NaN. An infinity passes, and is clipped to the limit.
    if (std::isnan(f)) return R::failure("the array holds no number (NaN) at byte " + std::to_string(rec.Position),
                                         Error_Kind::Refused);
    bool clipped = false;
    // The `clipped` flag is dropped: a manager gets the nearest 32-bit limit with no sign that the
    // value was larger.
    return Snmp_Value{static_cast<std::int32_t>(clipped_integer(f * conversion_factor(rec.Conversion), 4, clipped))};
  }
  const std::uint64_t raw = array.bits(rec.Position * 8 + rec.Bit, rec.NumBits);
  // Bit fields narrower than a byte are flags and small counts: unsigned. Whole bytes and
  // more are two's complement, like the 32-bit INTEGER itself.
  if (rec.NumBits < 8) return Snmp_Value{static_cast<std::int32_t>(raw)};
  // With 8 bits 0xFF reads as -1, while the 7-bit field 0x7F above reads as 127.
  return Snmp_Value{static_cast<std::int32_t>(sign_extended(raw, rec.NumBits))};
}

// Touches no array, so a caller can check a value without storing anything.
Status check_snmp_write(const TSNMP_Rec& rec, const Snmp_Value& value) {
  if (auto problem = snmp_row_problem(rec)) return Status::failure(*problem, Error_Kind::Refused);
  const bool is_int = rec.Flags & 0x08;
  if (is_int != std::holds_alternative<std::int32_t>(value))
    return Status::failure(std::string("the object takes ") + (is_int ? "an INTEGER" : "an OCTET STRING"),
                           Error_Kind::Refused);
  if (!is_int) {
    const std::size_t room = rec.NumBits / 8;
    if (std::get<std::string>(value).size() > room)
      return Status::failure("the object takes at most " + std::to_string(room) + " bytes", Error_Kind::Refused);
    return {};
  }
  // Any 32-bit integer fits a 32-bit field, and a converted one is stored as a float, so neither
  // needs a range.
  if (rec.Conversion != 0 || rec.NumBits >= 32) return {};
  // A value fits when it reads back as itself, signed or unsigned: 0 to 2^n - 1 for
  // flags narrower than a byte, -2^(n-1) to 2^n - 1 from a byte on.
  const std::int64_t v = std::get<std::int32_t>(value);
  const int n = rec.NumBits;
  // Seven bits accept 0 to 127, eight bits -128 to 255. The 64-bit arithmetic keeps the shifts
  // within range for n up to 31.
  const std::int64_t lo = n < 8 ? 0 : -(std::int64_t{1} << (n - 1));
  const std::int64_t hi = (std::int64_t{1} << n) - 1;
  if (v < lo || v > hi)
    return Status::failure(number_text(v) + " does not fit in " + std::to_string(n) + " bits (" + number_text(lo) +
                           " to " + number_text(hi) + ")", Error_Kind::Refused);
  return {};
}

Status store_snmp_write(Shared_Array& array, const TSNMP_Rec& rec, const Snmp_Value& value) {
  // The check is repeated here, so the array stays unchanged on a bad value even if the caller
  // skipped the first step.
  if (Status s = check_snmp_write(rec, value); !s) return s;
  if (auto* text = std::get_if<std::string>(&value)) {
    array.put_bytes(rec.Position, padded(*text, rec.NumBits / 8));
    return {};
  }
  const std::int32_t v = std::get<std::int32_t>(value);
  if (rec.Conversion != 0) {
    // Divided as a double and narrowed once at the end. A single has 24 significant bits, so large
    // integers may not read back exactly.
    const float f = static_cast<float>(static_cast<double>(v) / conversion_factor(rec.Conversion));
    array.put_bits(rec.Position * 8, 32, std::bit_cast<std::uint32_t>(f));
    return {};
  }
  // A negative value goes in as its two's complement pattern: the low 8 bits of -2 are 0xFE, which
  // snmp_read_value extends back to -2.
  array.put_bits(rec.Position * 8 + rec.Bit, rec.NumBits, static_cast<std::uint32_t>(v));
  return {};
}

std::string value_text(const Field_Value& value) {
  struct Visit {
    std::string operator()(Null_Value) const { return "Null"; }
    std::string operator()(float f) const { return number(f); }
    std::string operator()(double d) const { return number(d); }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(std::uint64_t u) const { return std::to_string(u); }
    std::string operator()(const std::string& s) const { return hex(s); }
    std::string operator()(const Bit_List& b) const {
      std::string t;
      // Bit 0 is printed first, so the text reads in the order of the list and not as a binary
      // number.
      for (bool x : b) t += x ? '1' : '0';
      return "bits " + t;
    }
    static std::string number(double d) {
      char buf[32];
      // %g keeps six significant digits, so the status shows 1234567.0 as 1.23457e+06; the stored
      // value is not affected.
      std::snprintf(buf, sizeof buf, "%g", d);
      return buf;
    }
  };
  return std::visit(Visit{}, value);
}

std::string value_text(const Snmp_Value& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return hex(std::get<std::string>(value));
}

}  // namespace mosaicor::twin
