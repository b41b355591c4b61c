#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/application_value.h"

// The BACnet tables' vocabulary between the codec and the tables: names of object types,
// properties and data types as the tables' columns spell them. The codec itself knows
// numbers only.
namespace mosaicor::bacnet {

// An object type or property as the BACnet tables name it ("Analog Value", "Present Value
// (85)") or as its number; nullopt for anything else.
std::optional<std::uint16_t> object_type_named(std::string_view text);
std::optional<std::uint32_t> property_named(std::string_view text);

// The data type as the tables' Data Type column names it ("Real", "Unsigned Int"...).
std::string_view data_type_name(App_Tag tag);
// Object types as the tables name them; other types by number ("type 8").
std::string object_type_text(std::uint16_t type);
// A value as one line of text (bacnet/value_text.h), object identifiers named as the
// tables name their types ("Analog Value 3").
std::string value_text(const Value& v);

// An item of a structured value as one line, the tagged structure it is: an application
// value as its text and data type ("2027-01-01 (Date)"), a context-tagged primitive as its
// tag, content in hex and, up to four bytes, that content as an unsigned number
// ("[3] 0x10 (16)"), a constructed part as its tag and its items ("[0] {[1] {...}}", "[0] {}").
std::string element_text(const Element& e);
// What the item is, for the data type column: the data type, "Context" or "Constructed".
std::string element_kind_text(const Element& e);
// The same item as JSON: {"type": "Date", "value": "2027-01-01"}, {"context": 3, "hex": "10"},
// {"constructed": 0, "items": [...]}.
std::string element_json(const Element& e);
// An application value as JSON, as element_json gives it.
std::string value_json(const Value& v);

}  // namespace mosaicor::bacnet
