#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bacnet/application_value.h"
#include "core/bacnet/services.h"

namespace mosaicor::bacnet {

// The name of an object type in a value's text: the caller's vocabulary (the tables' names
// are in editors/bacnet_table_names.h).
using Object_Type_Text = std::string (*)(std::uint16_t type);
// A value as one line of text: REAL and Double as their shortest exact decimal (9.5),
// Octet Strings in hex, Bit Strings as 0/1, Dates as 2024-05-01, Times as 12:30:05.00,
// object identifiers as the type's name and the instance ("Analog Value 3").
std::string value_text(const Value& v, Object_Type_Text object_type_text);
// An object type by its number alone ("type 8").
std::string object_type_number(std::uint16_t type);
// "object / unknown-object (1/31)": class and code with their names where known.
std::string error_text(const Error_Info& e);
// Each alone: "object (1)", "unknown-object (31)"; the number alone when it has no name.
std::string error_class_text(std::uint32_t error_class);
std::string error_code_text(std::uint32_t error_code);

}  // namespace mosaicor::bacnet
