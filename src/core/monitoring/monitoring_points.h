#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/mapping/map_rows.h"
#include "core/project/ede_reader.h"

namespace mosaicor {

// An SNMP object as the monitoring side sees it: the MIB's name and OID, and the BACnet
// object whose value it carries (the BACnet row that fills its bytes, or that its bytes feed).
struct Monitoring_Point {
  std::string name;  // the MIB name
  std::string oid;   // numeric OID of the object (its value is instance .0)
  bool is_int = true;
  // A String object whose bytes are text: its BACnet side is a Character String. Other
  // bytes (a Large Analog Value's Double) are no text a monitoring system may show as one.
  bool is_text = false;
  bool writable = false;  // an SNMP write object
  int scale = 1;          // the SNMP value is the BACnet value times this
  std::string community;
  // The BACnet row it meets; empty texts when it meets none.
  std::string device, object_type, instance, property, mnemonic;
  std::string unit;  // empty when no EDE file names it
};

// Units of BACnet objects from EDE files: (object type number, instance) to the unit code.
using Unit_Codes = std::map<std::pair<std::int32_t, std::int64_t>, std::uint32_t>;
void add_ede_units(const EdeFile& ede, Unit_Codes& units);

// Every enabled SNMP row, read objects first, in table order.
std::vector<Monitoring_Point> monitoring_points(const Project_Documents& docs, const Unit_Codes& units);

// The point list for monitoring systems that import CSV: a header line, then one line per
// object (MIB name, OID, type, access, scale, community, BACnet device, object, instance,
// property, unit, mnemonic), cells separated by `separator` (',' or ';': what a spreadsheet
// of the user's locale opens as columns), RFC 4180 quoting, formula cells made safe
// (common/csv_cell.h), UTF-8 with a byte-order mark so that spreadsheets know it.
// The separator a language's spreadsheets use (text kCsvListSeparator of the table loaded):
// ';' when the text says so, else ','.
char csv_separator_of(std::string_view list_separator_text);

std::string monitoring_csv(const std::vector<Monitoring_Point>& points, char separator = ',');

}  // namespace mosaicor
