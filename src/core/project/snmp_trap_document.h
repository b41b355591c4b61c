#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace mosaicor {

// The attributes a row of SNMP_Trap.xml can carry.
enum class SnmpAttr {
  Enable,
  Community_Name,
  Type,
  On_Change,
  On_Command,
  On_Timer,
  Time,
  Position,
  Bit,
  NumBits,
  Description,
  IP_Address,
  Conversion,
  Mnemonic,
};
inline constexpr int kSnmpAttrCount = 14;

// Document name of an attribute.
const char* snmp_attr_name(SnmpAttr a);

// The yes/no rule of the SNMP tables (Enable, On_Change, On_Command, On_Timer) for the
// window's check boxes, its validation, its row numbers and the compiler alike: "Y" in
// either case with nothing around it, so " Y" says no (the BACnet tables trim: is_yes).
bool is_snmp_yes(std::string_view text);

// The attributes of each table in the order the writer sets them; they are also the
// data columns 1.. of the window's grids.
inline constexpr std::array<SnmpAttr, 14> kSnmpReadAttrs = {
    SnmpAttr::Enable,     SnmpAttr::Community_Name, SnmpAttr::Type,     SnmpAttr::On_Change,
    SnmpAttr::On_Command, SnmpAttr::On_Timer,       SnmpAttr::Time,     SnmpAttr::Position,
    SnmpAttr::Bit,        SnmpAttr::NumBits,        SnmpAttr::Description, SnmpAttr::IP_Address,
    SnmpAttr::Conversion, SnmpAttr::Mnemonic};
inline constexpr std::array<SnmpAttr, 9> kSnmpWriteAttrs = {
    SnmpAttr::Enable,   SnmpAttr::Community_Name, SnmpAttr::Type,
    SnmpAttr::Position, SnmpAttr::Bit,            SnmpAttr::NumBits,
    SnmpAttr::Description, SnmpAttr::Conversion,  SnmpAttr::Mnemonic};

enum class SnmpTable { Read, Write };
std::span<const SnmpAttr> snmp_table_attrs(SnmpTable t);

// One row as the document holds it: each attribute read on its own, nullopt when missing.
struct SnmpDocRow {
  std::array<std::optional<std::string>, kSnmpAttrCount> values;

  const std::optional<std::string>& get(SnmpAttr a) const { return values[static_cast<int>(a)]; }
  void set(SnmpAttr a, std::string text) { values[static_cast<int>(a)] = std::move(text); }
};

// The two tables of SNMP_Trap.xml, rows in document order.
struct SnmpTrapDocument {
  std::vector<SnmpDocRow> read;
  std::vector<SnmpDocRow> write;
};

// Reads SNMP_Trap.xml by the rules every reader shares: a missing file is an empty table
// pair; the tables are found by name among the root's children in any order; every child
// element of a table is a row whatever its name. A document that is not well-formed, or
// that lacks either table, gives the message to show.
Result<SnmpTrapDocument> read_snmp_trap_document(const std::string& path);
Result<SnmpTrapDocument> parse_snmp_trap_document(std::string_view xml_text);

// Rewrites SNMP_Trap.xml whole: every row with the attributes of its table, in order, the
// texts unchanged (a missing value is written empty), then the version comment.
std::string snmp_trap_document_text(const SnmpTrapDocument& doc);
Status write_snmp_trap_document(const SnmpTrapDocument& doc, const std::string& path);

}  // namespace mosaicor
