#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mosaicor {

// The vocabulary of the BACnet tables: which object types, properties and data types a
// row may name, how many bytes a value takes, the numbers the compiler stores for each
// name, and the object types of EDE files. Names compare trimmed and upper-cased.

// Table argument of the checks: 0 the read table, any other value the write table.
inline constexpr int kReadTable = 0;
inline constexpr int kWriteTable = 1;

// Property classes of Check_Property besides the byte counts 1..49.
inline constexpr int kPresentValueClass = 100;
inline constexpr int kProprietaryPropertyClass = 200;

// Object kind (1..16, or 128..1023 for a proprietary type), or -1 when the text is not an
// object type of that table.
int Check_Object_Type(std::string_view text, int table);
// Property class (100, 200 or 1..49), or -1 when the property is not allowed.
int Check_Property(std::string_view text, int table, int kind);
// Non-negative when the data type fits the object kind; 1000 for any property class
// other than the present value; -1 when it does not fit.
int Check_Data_Type(std::string_view text, int kind, int property_class);
// The data type the present value of a kind expects, or an empty text.
std::string Aspected_Data_Type_Value(int kind, int property_class);
// The NByte bound of a data type name or "BitString Value"; 255 for anything else.
int Check_Num_Byte_Max(std::string_view text);
// The expected NByte of a read row, as hint text, or an empty text.
std::string Hint_NumByte(int kind, int property_class);

// The numbers the compiler stores. Numbers typed in place of a name give themselves
// (0 when the text is no number).
std::int32_t Get_Object_Type_Code(std::string_view text);
std::int32_t Get_Property_Code(std::string_view text);
int Get_Data_Type_Code(std::string_view text);
int Get_Conversion_Code(std::string_view text, int table);
// The factor of a conversion code of either family (Get_Conversion_Code of the BACnet
// tables, Conversion_Code of the SNMP table): 1, 10, 100 for codes 1 to 3, else 1.
double conversion_factor(std::uint8_t code);

// Object-type codes of EDE files: the name, default data type and byte count of an
// imported row.
std::string Get_ObjType_EDE(int code);
std::string Get_DataType_EDE(int code);
int Get_NumByte_EDE(int code);
// An object type whose size the engineer must enter: its byte count (999, a BitString
// Value) is above every NByte bound of the tables.
bool ede_size_is_engineers(int code);

// True when code is one of the sixteen object types the tables know.
bool is_known_ede_object_type(int code);

// A row takes part in validation and compilation when its Enable text, trimmed and
// upper-cased, is "Y". An absent Enable attribute counts as "Y" (the window's default).
bool is_enabled_text(std::string_view enable);

// The entries of the tables' drop-down lists, as listed.
extern const std::array<std::string_view, 16> kReadObjectTypeItems;
extern const std::array<std::string_view, 10> kWriteObjectTypeItems;
extern const std::array<std::string_view, 10> kReadPropertyItems;
extern const std::array<std::string_view, 1> kWritePropertyItems;
extern const std::array<std::string_view, 13> kDataTypeItems;
extern const std::array<std::string_view, 4> kReadConversionItems;
extern const std::array<std::string_view, 4> kWriteConversionItems;
extern const std::array<std::string_view, 11> kDestinationLengthItems;

}  // namespace mosaicor
