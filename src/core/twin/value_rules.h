#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/twin/shared_array.h"

// How values pass between the BACnet side, the shared array and the SNMP side: every rule
// that gives a table column its meaning in the twin (docs/gateway-twin.md) lives here.
namespace mosaicor::twin {

// A BACnet value as the twin handles it. Real and Double keep their precision; Boolean and
// Enumerated travel as Unsigned (the data type of the row says which tag to send); Octet
// and Character Strings, Date, Time and Object ID as their bytes; a Bit String as its bits,
// bit 0 first.
struct Null_Value {
  bool operator==(const Null_Value&) const = default;
};
using Bit_List = std::vector<bool>;
using Field_Value = std::variant<Null_Value, float, double, std::int64_t, std::uint64_t, std::string, Bit_List>;

// An SNMP value: INTEGER (Int rows) or OCTET STRING (String rows).
using Snmp_Value = std::variant<std::int32_t, std::string>;

// A value stored, and whether it had to be clipped to the row's size.
struct Stored {
  bool clipped = false;
};

// A compiled row that the twin cannot run as it stands, with the reason; nullopt when it
// can. BACnet rows: inside the array. SNMP rows: a size of 1 to 32 bits for Int, whole
// bytes for String, a Float conversion on 32 bits from bit 0, inside the array.
std::optional<std::string> bacnet_row_problem(const BACnet_Record& rec);
std::optional<std::string> snmp_row_problem(const TSNMP_Rec& rec);

// A BACnet read row: the value its device answered into the row's bytes (or bit).
Result<Stored> store_bacnet_read(Shared_Array& array, const BACnet_Record& rec, const Field_Value& value);
// A BACnet write row: the value to write, of the row's data type, from the row's bytes.
Result<Field_Value> bacnet_write_value(const Shared_Array& array, const BACnet_Record& rec);

// An SNMP read row: the value a manager gets.
Result<Snmp_Value> snmp_read_value(const Shared_Array& array, const TSNMP_Rec& rec);
// An SNMP write row: checks a value a manager sets (first phase of a SET) and stores it.
Status check_snmp_write(const TSNMP_Rec& rec, const Snmp_Value& value);
Status store_snmp_write(Shared_Array& array, const TSNMP_Rec& rec, const Snmp_Value& value);

// Text of a value for the status view.
std::string value_text(const Field_Value& value);
std::string value_text(const Snmp_Value& value);

}  // namespace mosaicor::twin
