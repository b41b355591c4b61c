/*
 * Translates between the wording of the BACnet tables and the numbers and values of the codec, in
 * both directions. Cell text becomes a type or property number through object_type_named and
 * property_named; decoded values and structured elements become display text or JSON, where a
 * constructed element is rendered by recursion into its parts.
 */
#include "core/editors/bacnet_table_names.h"

#include "core/bacnet/tags.h"
#include "core/bacnet/value_text.h"
#include "core/common/json_writer.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/project/bacnet_vocabulary.h"

namespace mosaicor::bacnet {
namespace {

template <typename Items>
bool listed(const Items& items, std::string_view text) {
  const std::string name = normalized(text);
  for (std::string_view item : items)
    if (normalized(item) == name) return true;
  return false;
}

}  // namespace

std::optional<std::uint16_t> object_type_named(std::string_view text) {
  // A number is settled here and never looked up as a name: 1023 is accepted, 1024 gives nullopt.
  if (const auto n = read_integer64(text)) {
    if (*n < 0 || *n > 1023) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
  }
  // Only listed names get as far as Get_Object_Type_Code, so its result for an unknown text cannot
  // slip through as a type number.
  if (!listed(kReadObjectTypeItems, text)) return std::nullopt;
  return static_cast<std::uint16_t>(Get_Object_Type_Code(text));
}

std::optional<std::uint32_t> property_named(std::string_view text) {
  if (const auto n = read_integer64(text)) {
    if (*n < 0 || *n > 4194303) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
  }
  // Either table's list will do, because the caller does not say which table the text comes from.
  if (!listed(kReadPropertyItems, text) && !listed(kWritePropertyItems, text)) return std::nullopt;
  return static_cast<std::uint32_t>(Get_Property_Code(text));
}

std::string_view data_type_name(App_Tag tag) {
  // The tag is the index, so kDataTypeItems must stay in the numeric order of App_Tag; a tag past
  // the end gives an empty name.
  const auto i = static_cast<std::size_t>(tag);
  return i < kDataTypeItems.size() ? kDataTypeItems[i] : std::string_view{};
}

std::string object_type_text(std::uint16_t type) {
  std::string name = Get_ObjType_EDE(type);
  if (!name.empty()) return name;
  if (type == kDeviceType) return "Device";
  return object_type_number(type);
}

std::string value_text(const Value& v) { return value_text(v, object_type_text); }

namespace {

std::string hex_of(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    // char may be signed; without the cast a byte from 0x80 up could shift to a negative index.
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

}  // namespace

std::string element_text(const Element& e) {
  // Appended, not "[" + string: MinGW's GCC 12 at -O3 warns of an overlapping copy there.
  std::string tag = "[";
  tag += std::to_string(e.tag);
  tag += ']';
  switch (e.kind) {
    case Element::Kind::Value: return value_text(e.value) + " (" + std::string(data_type_name(e.value.tag)) + ")";
    case Element::Kind::Context: {
      std::string text = tag + " 0x" + hex_of(e.content);
      // Content of 01 00 under tag 3 reads [3] 0x0100 (256); with five bytes or more the part in
      // parentheses is left out.
      if (const std::optional<std::uint64_t> n = e.content.size() <= 4 ? unsigned_of(e.content) : std::nullopt)
        text += " (" + std::to_string(*n) + ")";
      return text;
    }
    case Element::Kind::Constructed: {
      std::string text = tag + " {";
      for (std::size_t i = 0; i < e.parts.size(); ++i) text += (i ? ", " : "") + element_text(e.parts[i]);
      return text + "}";
    }
  }
  return {};
}

std::string element_kind_text(const Element& e) {
  switch (e.kind) {
    case Element::Kind::Value: return std::string(data_type_name(e.value.tag));
    case Element::Kind::Context: return "Context";
    case Element::Kind::Constructed: return "Constructed";
  }
  return {};
}

std::string value_json(const Value& v) {
  return Json_Object().add_string("type", data_type_name(v.tag)).add_string("value", value_text(v)).line();
}

std::string element_json(const Element& e) {
  switch (e.kind) {
    case Element::Kind::Value: return value_json(e.value);
    case Element::Kind::Context:
      return Json_Object().add_number("context", e.tag).add_string("hex", hex_of(e.content)).line();
    case Element::Kind::Constructed: {
      std::vector<std::string> parts;
      for (const Element& p : e.parts) parts.push_back(element_json(p));
      // The parts are already complete JSON text, so the array goes in through add; add_string is
      // for plain text values.
      return Json_Object().add_number("constructed", e.tag).add("items", json_array_line(parts)).line();
    }
  }
  return {};
}

}  // namespace mosaicor::bacnet
