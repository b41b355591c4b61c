#include "core/bacnet/application_value.h"

#include <bit>
#include <cstring>

#include "core/bacnet/tags.h"
#include "core/common/utf8.h"

namespace mosaicor::bacnet {
namespace {

// A list longer than this is not what a property read returns on one datagram.
constexpr std::size_t kMaxListValues = 65536;

// Turns the octets after the charset octet into UTF-8, so that a Value holds text in one encoding
// whatever the device sent.
std::optional<std::string> text_of(std::uint8_t charset, std::string_view raw) {
  std::string out;
  switch (charset) {
    case kCharsetUtf8:
      return valid_utf8(raw);  // a device's bytes: nothing invalid goes further
    case kCharsetIso8859_1:
      // ISO 8859-1 codes equal the first 256 Unicode code points. The cast matters where char is
      // signed: 0xE9 has to become U+00E9, not a negative number widened to a huge one.
      for (char c : raw) append_utf8(out, static_cast<std::uint8_t>(c));
      return out;
    case kCharsetUcs2:
      // UCS-2 takes two octets per character, the high one first: 20 AC is U+20AC. An odd count
      // would leave half a character and read past the end below.
      if (raw.size() % 2) return std::nullopt;
      for (std::size_t i = 0; i < raw.size(); i += 2)
        append_utf8(out, (char32_t{static_cast<std::uint8_t>(raw[i])} << 8) |
                             static_cast<std::uint8_t>(raw[i + 1]));  // a surrogate: U+FFFD
      return out;
    default:
      return std::nullopt;
  }
}

// Takes the length from the content itself, so tag and content cannot disagree.
void put_content(std::string& out, App_Tag tag, std::string_view content) {
  put_tag(out, Tag::Kind::Application, static_cast<std::uint8_t>(tag),
          static_cast<std::uint32_t>(content.size()));
  out.append(content);
}

std::string four(std::uint32_t v) {
  std::string s;
  put_be32(s, v);
  return s;
}

}  // namespace

// Each factory sets the tag and the members that go with it and leaves the others at their
// defaults. The defaulted operator== compares all members, so a stray value in an unused one would
// make equal values differ.
Value Value::of_boolean(bool b) { Value v; v.tag = App_Tag::Boolean; v.boolean = b; return v; }
Value Value::of_unsigned(std::uint64_t u) { Value v; v.tag = App_Tag::Unsigned; v.unsigned_value = u; return v; }
Value Value::of_signed(std::int64_t s) { Value v; v.tag = App_Tag::Signed; v.signed_value = s; return v; }
Value Value::of_real(float r) { Value v; v.tag = App_Tag::Real; v.real = r; return v; }
Value Value::of_double(double d) { Value v; v.tag = App_Tag::Double; v.double_value = d; return v; }
Value Value::of_octets(std::string o) { Value v; v.tag = App_Tag::Octet_String; v.bytes = std::move(o); return v; }
Value Value::of_text(std::string t) { Value v; v.tag = App_Tag::Character_String; v.bytes = std::move(t); return v; }
// The string has octets * 8 - unused bits: one octet with 4 unused is a 4-bit string. read_value
// takes 0 to 7 unused, and only 0 when there are no octets.
Value Value::of_bits(std::string o, std::uint8_t unused) {
  Value v;
  v.tag = App_Tag::Bit_String;
  v.bytes = std::move(o);
  v.unused_bits = unused;
  return v;
}
Value Value::of_enumerated(std::uint64_t e) { Value v; v.tag = App_Tag::Enumerated; v.unsigned_value = e; return v; }
Value Value::of_date(int year, int month, int day, int weekday) {
  Value v;
  v.tag = App_Tag::Date;
  // The octet holds an offset from 1900, so 2024 becomes 124; 255 stands for any year and passes
  // unchanged.
  v.date_time = {static_cast<std::uint8_t>(year == 255 ? 255 : year - 1900), static_cast<std::uint8_t>(month),
                 static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(weekday)};
  return v;
}
Value Value::of_time(int hour, int minute, int second, int hundredths) {
  Value v;
  v.tag = App_Tag::Time;
  v.date_time = {static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                 static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(hundredths)};
  return v;
}
Value Value::of_object(Object_Id id) { Value v; v.tag = App_Tag::Object_Id; v.object = id; return v; }

void put_value(std::string& out, const Value& v) {
  switch (v.tag) {
    case App_Tag::Null:
      put_tag(out, Tag::Kind::Application, 0, 0);
      break;
    case App_Tag::Boolean:
      // A Boolean has no content octets: the length field of its tag is the value.
      put_tag(out, Tag::Kind::Application, 1, v.boolean ? 1 : 0);
      break;
    case App_Tag::Unsigned:
    case App_Tag::Enumerated:
      put_content(out, v.tag, unsigned_bytes(v.unsigned_value));
      break;
    case App_Tag::Signed:
      put_content(out, v.tag, signed_bytes(v.signed_value));
      break;
    case App_Tag::Real:
      // The float's bits go out unchanged, high octet first: 1.0 becomes 3F 80 00 00.
      put_content(out, v.tag, four(std::bit_cast<std::uint32_t>(v.real)));
      break;
    case App_Tag::Double: {
      const auto bits = std::bit_cast<std::uint64_t>(v.double_value);
      // The high half goes first, so both together form one big-endian 64-bit number.
      put_content(out, v.tag, four(static_cast<std::uint32_t>(bits >> 32)) + four(static_cast<std::uint32_t>(bits)));
      break;
    }
    case App_Tag::Octet_String:
      put_content(out, v.tag, v.bytes);
      break;
    case App_Tag::Character_String:
      // The charset octet is part of the content and counts in the length: the text "AB" has
      // length 3.
      put_content(out, v.tag, std::string(1, static_cast<char>(kCharsetUtf8)) + v.bytes);
      break;
    case App_Tag::Bit_String:
      put_content(out, v.tag, std::string(1, static_cast<char>(v.unused_bits)) + v.bytes);
      break;
    case App_Tag::Date:
    case App_Tag::Time:
      put_content(out, v.tag, std::string(reinterpret_cast<const char*>(v.date_time.data()), 4));
      break;
    case App_Tag::Object_Id:
      put_content(out, v.tag, four(v.object.packed()));
      break;
  }
}

std::optional<Value> read_value(Byte_Reader& in) {
  const std::optional<Tag> t = read_tag(in);
  // The comma expression fails the reader and then yields nullopt, so the failure shows in both
  // places.
  if (!t || t->kind != Tag::Kind::Application || t->number > 12) return in.fail(), std::nullopt;
  Value v;
  v.tag = static_cast<App_Tag>(t->number);
  if (v.tag == App_Tag::Boolean) {
    // Has to come before the content is taken: used as a size, the length 1 of a true would
    // swallow the first octet of the next item.
    v.boolean = t->length == 1;
    return v;
  }
  // bytes() compares the length with what is left before it moves, so a false length from the
  // network fails here and nothing is copied.
  const std::string_view c = in.bytes(t->length);
  if (!in.ok()) return std::nullopt;
  bool fits = true;
  switch (v.tag) {
    case App_Tag::Null:
      fits = c.empty();
      break;
    case App_Tag::Unsigned:
    case App_Tag::Enumerated:
      if (auto u = unsigned_of(c)) v.unsigned_value = *u; else fits = false;
      break;
    case App_Tag::Signed:
      if (auto s = signed_of(c)) v.signed_value = *s; else fits = false;
      break;
    case App_Tag::Real:
      // The assignment inside the condition is meant: fits keeps the size test, and unsigned_of is
      // dereferenced only when the size is right.
      if ((fits = c.size() == 4)) v.real = std::bit_cast<float>(static_cast<std::uint32_t>(*unsigned_of(c)));
      break;
    case App_Tag::Double:
      if ((fits = c.size() == 8)) v.double_value = std::bit_cast<double>(*unsigned_of(c));
      break;
    case App_Tag::Octet_String:
      v.bytes = std::string(c);
      break;
    case App_Tag::Character_String: {
      std::optional<std::string> text;
      // Content without even a charset octet leaves text unset, and the value is refused.
      if (!c.empty()) text = text_of(static_cast<std::uint8_t>(c[0]), c.substr(1));
      if ((fits = text.has_value())) v.bytes = std::move(*text);
      break;
    }
    case App_Tag::Bit_String:
      // The first octet counts the unused bits of the last one. 00 alone is an empty bit string;
      // 03 alone is refused, as there is no octet to leave bits unused in.
      fits = !c.empty() && static_cast<std::uint8_t>(c[0]) <= 7 && (c.size() > 1 || c[0] == 0);
      if (fits) {
        v.unused_bits = static_cast<std::uint8_t>(c[0]);
        v.bytes = std::string(c.substr(1));
      }
      break;
    case App_Tag::Date:
    case App_Tag::Time:
      if ((fits = c.size() == 4)) std::memcpy(v.date_time.data(), c.data(), 4);
      break;
    case App_Tag::Object_Id:
      if ((fits = c.size() == 4)) v.object = Object_Id::unpacked(static_cast<std::uint32_t>(*unsigned_of(c)));
      break;
    case App_Tag::Boolean:
      break;
  }
  if (!fits) return in.fail(), std::nullopt;
  return v;
}

namespace {

constexpr int kMaxElementDepth = 16;

// One item that is no application value: a context primitive or a constructed part.
std::optional<Element> read_tagged_item(Byte_Reader& in, int depth, std::size_t& count) {
  const std::optional<Tag> t = read_tag(in);
  if (!t || t->kind == Tag::Kind::Closing || t->kind == Tag::Kind::Application || depth > kMaxElementDepth)
    return in.fail(), std::nullopt;
  Element e;
  e.tag = t->number;
  if (t->kind == Tag::Kind::Context) {
    e.kind = Element::Kind::Context;
    e.content = std::string(in.bytes(t->length));
    if (!in.ok()) return std::nullopt;
    return e;
  }
  e.kind = Element::Kind::Constructed;
  for (;;) {
    const std::optional<Tag> next = peek_tag(in);
    if (!next || ++count > kMaxListValues) return in.fail(), std::nullopt;
    if (next->is_closing(t->number)) {
      read_tag(in);
      return e;
    }
    if (next->kind == Tag::Kind::Application) {
      std::optional<Value> v = read_value(in);
      if (!v) return in.fail(), std::nullopt;
      e.parts.push_back({Element::Kind::Value, 0, std::move(*v), {}, {}});
    } else {
      std::optional<Element> part = read_tagged_item(in, depth + 1, count);
      if (!part) return std::nullopt;
      e.parts.push_back(std::move(*part));
    }
  }
}

}  // namespace

std::optional<Value_List> read_values_until_closing(Byte_Reader& in, std::uint8_t number) {
  Value_List list;
  std::size_t count = 0;  // items of the whole field, nested ones too
  for (;;) {
    const std::optional<Tag> t = peek_tag(in);
    if (!t) return in.fail(), std::nullopt;
    if (t->is_closing(number)) {
      read_tag(in);
      return list;
    }
    if (++count > kMaxListValues) return in.fail(), std::nullopt;
    if (t->kind == Tag::Kind::Application) {
      std::optional<Value> v = read_value(in);
      if (!v) return in.fail(), std::nullopt;
      if (!list.items.empty()) list.items.push_back({Element::Kind::Value, 0, *v, {}, {}});
      list.values.push_back(std::move(*v));
    } else {
      std::optional<Element> e = read_tagged_item(in, 0, count);
      if (!e) return std::nullopt;
      if (list.skipped++ == 0)  // the first structured item: the values so far become items
        for (const Value& v : list.values) list.items.push_back({Element::Kind::Value, 0, v, {}, {}});
      list.items.push_back(std::move(*e));
    }
  }
}

}  // namespace mosaicor::bacnet
