/*
 * Turns the names typed into BACnet table rows into object kinds, property classes, byte counts
 * and the numbers to store, by searching constant tables. Validation is a chain: Check_Object_Type
 * yields a kind, Check_Property takes that kind and yields a class, and Check_Data_Type,
 * Aspected_Data_Type_Value and Hint_NumByte work from both. The functions that give codes look the
 * text up afresh and end at 0 when nothing fits, so telling bad input apart is left to the checks.
 * The EDE functions search a separate table by BACnet type code, not by kind.
 */
#include "core/project/bacnet_vocabulary.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "core/common/integer_text.h"
#include "core/common/strings.h"

namespace mosaicor {
namespace {

// The kind is the number the checks pass around, bacnet_type the one that is stored, and they must
// not be mixed: Analog Input is kind 4 but type 0.
struct ObjectTypeName {
  std::string_view upper;
  int kind;
  int bacnet_type;
  bool in_write_table;
};

// In the order in which Check_Object_Type compares them (kind 1 first).
constexpr std::array<ObjectTypeName, 16> kObjectTypes{{
    {"ACCUMULATOR", 1, 23, false},
    {"MULTI-STATE INPUT", 2, 13, false},
    {"MULTI-STATE OUTPUT", 3, 14, true},
    {"ANALOG INPUT", 4, 0, false},
    {"ANALOG OUTPUT", 5, 1, true},
    {"BINARY INPUT", 6, 3, false},
    {"BINARY OUTPUT", 7, 4, true},
    {"INTEGER VALUE", 8, 45, true},
    {"LARGE ANALOG VALUE", 9, 46, true},
    {"POSITIVE INTEGER VALUE", 10, 48, true},
    {"MULTI-STATE VALUE", 11, 19, true},
    {"ANALOG VALUE", 12, 2, true},
    {"BINARY VALUE", 13, 5, true},
    {"LIFE SAFETY POINT", 14, 21, true},
    {"LIFE SAFETY ZONE", 15, 22, true},
    {"BITSTRING VALUE", 16, 39, true},
}};

struct PropertyName {
  std::string_view upper;
  int identifier;
};

constexpr std::array<PropertyName, 10> kProperties{{
    {"PRESENT VALUE (85)", 85},
    {"OBJECT IDENTIFIER (75)", 75},
    {"UNITS (117)", 117},
    {"SCALE (187)", 187},
    {"PRESCALE (185)", 185},
    {"POLARITY (84)", 84},
    {"EVENT STATE (36)", 36},
    {"STATUS FLAGS (111)", 111},
    {"OBJECT TYPE (79)", 79},
    {"NUMBER OF STATES (74)", 74},
}};

struct DataTypeName {
  std::string_view upper;
  int tag;
  int byte_bound;
};

constexpr std::array<DataTypeName, 13> kDataTypes{{
    {"NULL", 0, 0},
    {"BOOLEAN", 1, 1},
    {"UNSIGNED INT", 2, 4},
    {"SIGNED INT", 3, 4},
    {"REAL", 4, 4},
    {"DOUBLE", 5, 8},
    {"OCTET STRING", 6, 255},
    {"CHARACTER STRING", 7, 255},
    {"BIT STRING", 8, 120},
    {"ENUMERATED", 9, 4},
    {"DATE", 10, 4},
    {"TIME", 11, 4},
    {"OBJECT ID", 12, 4},
}};

struct EdeObjectType {
  int code;
  std::string_view name;
  std::string_view data_type;
  int byte_count;
};

constexpr std::array<EdeObjectType, 16> kEdeObjectTypes{{
    {0, "Analog Input", "Real", 4},
    {1, "Analog Output", "Real", 4},
    {2, "Analog Value", "Real", 4},
    {3, "Binary Input", "Enumerated", 1},
    {4, "Binary Output", "Enumerated", 1},
    {5, "Binary Value", "Enumerated", 1},
    {13, "Multi-State Input", "Unsigned Int", 4},
    {14, "Multi-State Output", "Unsigned Int", 4},
    {19, "Multi-State Value", "Unsigned Int", 4},
    {21, "Life Safety Point", "Enumerated", 2},
    {22, "Life Safety Zone", "Enumerated", 2},
    {23, "Accumulator", "Unsigned Int", 4},
    {39, "BitString Value", "Bit String", 999},
    {45, "Integer Value", "Signed Int", 4},
    {46, "Large Analog Value", "Double", 8},
    {48, "Positive Integer Value", "Unsigned Int", 4},
}};

// A name as names compare: trimmed, and upper-cased letter by letter in the comparison
// itself, so that the compiler's lookups of long names allocate nothing.
struct Name {
  std::string_view text;
  // Only the left side is folded, and only a to z, so a small letter in a table's upper field
  // would never match. The size test comes first and keeps the index within both texts.
  bool operator==(std::string_view upper) const {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
      if (c != upper[i]) return false;
    }
    return true;
  }
};
Name name_of(std::string_view text) { return {trim(text)}; }

bool one_of(int value, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

bool is_proprietary_kind(int kind) { return kind >= 128 && kind <= 1023; }

// A number typed in place of a name.
std::optional<std::int32_t> number_in_place_of_name(std::string_view text) {
  return read_integer(trim(text));
}

// The pointer leads into the constant table and stays valid; null means an unlisted code, for
// which the callers choose their own fallbacks.
const EdeObjectType* find_ede(int code) {
  for (const auto& t : kEdeObjectTypes)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace

// The order is not that of the kinds (Multi-State Value is fourth here but kind 11), so a list
// position must not be used as a kind.
const std::array<std::string_view, 16> kReadObjectTypeItems{
    "Accumulator",   "Multi-State Input", "Multi-State Output", "Multi-State Value",
    "Analog Input",  "Analog Output",     "Analog Value",       "Binary Input",
    "Binary Output", "Binary Value",      "Integer Value",      "Large Analog Value",
    "Positive Integer Value", "Life Safety Point", "Life Safety Zone", "BitString Value"};
const std::array<std::string_view, 10> kWriteObjectTypeItems{
    "Multi-State Output", "Multi-State Value", "Analog Output", "Analog Value",
    "Binary Output",      "Binary Value",      "Integer Value", "Large Analog Value",
    "Positive Integer Value", "BitString Value"};
const std::array<std::string_view, 10> kReadPropertyItems{
    "Present Value (85)", "Object Identifier (75)", "Units (117)",       "Scale (187)",
    "PreScale (185)",     "Polarity (84)",          "Event State (36)",  "Status Flags (111)",
    "Object Type (79)",   "Number of States (74)"};
const std::array<std::string_view, 1> kWritePropertyItems{"Present Value (85)"};
const std::array<std::string_view, 13> kDataTypeItems{
    "Null", "Boolean",    "Unsigned Int", "Signed Int", "Real", "Double",   "Octet String",
    "Character String", "Bit String", "Enumerated", "Date", "Time", "Object ID"};
const std::array<std::string_view, 4> kReadConversionItems{
    "None", "Float to Int", "(Float to Int) * 10", "(Float to Int) * 100"};
const std::array<std::string_view, 4> kWriteConversionItems{
    "None", "Int to Float", "(Int to Float) / 10", "(Int to Float) / 100"};
const std::array<std::string_view, 11> kDestinationLengthItems{
    "1", "2", "6", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};

int Check_Object_Type(std::string_view text, int table) {
  const Name name = name_of(text);
  for (const auto& t : kObjectTypes) {
    // A read-only name is passed over, not refused at once: "Accumulator" in the write table goes
    // on to the number test below, is no number and gives -1.
    if (!t.in_write_table && table != kReadTable) continue;
    if (name == t.upper) return t.kind;
  }
  // Only proprietary numbers stand in for a name: "200" gives kind 200, while "4" gives -1 and is
  // not taken for kind 4.
  const auto n = number_in_place_of_name(text);
  return n && is_proprietary_kind(*n) ? *n : -1;
}

// The result does double duty: 1 to 49 is itself the byte count of the property, which
// Hint_NumByte prints. A property that does not suit the kind falls through to the number test and
// ends as -1, as Units does for the multi-state and binary kinds 2, 3, 6, 7, 11 and 13.
int Check_Property(std::string_view text, int table, int kind) {
  const Name name = name_of(text);
  if (name == "PRESENT VALUE (85)") return kPresentValueClass;
  if (table == kReadTable) {
    if (name == "OBJECT IDENTIFIER (75)") return 4;
    if (name == "UNITS (117)" && !one_of(kind, {2, 3, 6, 7, 11, 13})) return 4;
    if (name == "SCALE (187)" && kind == 1) return 1;
    if (name == "PRESCALE (185)" && kind == 1) return 5;
    if (name == "POLARITY (84)" && one_of(kind, {6, 7, 13})) return 1;
    if (name == "EVENT STATE (36)") return 4;
    if (name == "STATUS FLAGS (111)") return 1;
    if (name == "OBJECT TYPE (79)") return 2;
    if (name == "NUMBER OF STATES (74)" && one_of(kind, {2, 3, 11})) return 4;
  }
  const auto n = number_in_place_of_name(text);
  // Standard properties must be given by name: "85" lies below 512 and gives -1, while "600" gives
  // the proprietary class.
  return n && *n >= 512 && *n <= 4194303 ? kProprietaryPropertyClass : -1;
}

int Check_Data_Type(std::string_view text, int kind, int property_class) {
  // Tested before the text is looked at, so for other properties any data type passes, even an
  // empty one.
  if (property_class != kPresentValueClass) return 1000;
  const Name name = name_of(text);
  if (name == "UNSIGNED INT" && one_of(kind, {3, 10, 11})) return 4;
  if (name == "SIGNED INT" && kind == 8) return 4;
  if (name == "REAL" && one_of(kind, {5, 12})) return 4;
  if (name == "DOUBLE" && kind == 9) return 8;
  if (name == "ENUMERATED" && one_of(kind, {7, 13})) return 1;
  if (name == "BIT STRING" && kind == 16) return 1;
  // A proprietary kind accepts any text. The values returned above are no size limits: a bit
  // string gives 1 though its bound is 120, so test only the sign.
  if (is_proprietary_kind(kind)) return 1;
  return -1;
}

// Mirrors the pairs in Check_Data_Type; change both together, or the type named here would be
// refused there.
std::string Aspected_Data_Type_Value(int kind, int property_class) {
  if (property_class != kPresentValueClass) return {};
  if (one_of(kind, {3, 10, 11})) return "Unsigned Int";
  if (one_of(kind, {5, 12})) return "Real";
  if (one_of(kind, {7, 13})) return "Enumerated";
  if (kind == 8) return "Signed Int";
  if (kind == 9) return "Double";
  if (kind == 16) return "Bit String";
  return {};
}

int Check_Num_Byte_Max(std::string_view text) {
  const Name name = name_of(text);
  for (const auto& d : kDataTypes)
    if (name == d.upper) return d.byte_bound;
  // This is an object type's name, let through with the same bound as the Bit String data type.
  if (name == "BITSTRING VALUE") return 120;
  return 255;
}

std::string Hint_NumByte(int kind, int property_class) {
  if (property_class >= 1 && property_class <= 49) return std::to_string(property_class);
  if (property_class != kPresentValueClass) return {};
  if (one_of(kind, {1, 2, 3, 4, 5, 8, 10})) return "4";
  if (one_of(kind, {6, 7})) return "1";
  if (kind == 9) return "8";
  return {};
}

std::int32_t Get_Object_Type_Code(std::string_view text) {
  const Name name = name_of(text);
  for (const auto& t : kObjectTypes)
    if (name == t.upper) return t.bacnet_type;
  // A result of 0 is ambiguous, being Analog Input's own type too, so only Check_Object_Type can
  // tell a wrong text.
  return number_in_place_of_name(text).value_or(0);
}

std::int32_t Get_Property_Code(std::string_view text) {
  const Name name = name_of(text);
  for (const auto& p : kProperties)
    if (name == p.upper) return p.identifier;
  return number_in_place_of_name(text).value_or(0);
}

int Get_Data_Type_Code(std::string_view text) {
  const Name name = name_of(text);
  for (const auto& d : kDataTypes)
    if (name == d.upper) return d.tag;
  return 0;
}

// The two families do not mix: "Float to Int" in the write table gives 0, the same as "None" or an
// unknown text.
int Get_Conversion_Code(std::string_view text, int table) {
  const Name name = name_of(text);
  if (table == kReadTable) {
    if (name == "FLOAT TO INT") return 1;
    if (name == "(FLOAT TO INT) * 10") return 2;
    if (name == "(FLOAT TO INT) * 100") return 3;
  } else {
    if (name == "INT TO FLOAT") return 1;
    if (name == "(INT TO FLOAT) / 10") return 2;
    if (name == "(INT TO FLOAT) / 100") return 3;
  }
  return 0;
}

// Codes 0 and 1 both leave the value's scale alone. The factor carries no direction: the read
// conversions are named as multiplying by it, the write ones as dividing.
double conversion_factor(std::uint8_t code) {
  switch (code) {
    case 2: return 10;
    case 3: return 100;
    default: return 1;
  }
}

std::string Get_ObjType_EDE(int code) {
  const auto* t = find_ede(code);
  return t ? std::string(t->name) : std::string();
}

std::string Get_DataType_EDE(int code) {
  const auto* t = find_ede(code);
  return t ? std::string(t->data_type) : std::string("Null");
}

int Get_NumByte_EDE(int code) {
  const auto* t = find_ede(code);
  return t ? t->byte_count : 4;
}

// Only code 39 passes, with 999; an unlisted code counts as 4 bytes and does not.
bool ede_size_is_engineers(int code) { return Get_NumByte_EDE(code) > 255; }

bool is_known_ede_object_type(int code) { return find_ede(code) != nullptr; }

bool is_enabled_text(std::string_view enable) { return is_yes(enable); }

}  // namespace mosaicor
