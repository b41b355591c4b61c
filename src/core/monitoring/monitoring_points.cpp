/*
 * Joins the enabled SNMP rows with the BACnet rows that share their bytes and gives one flat list
 * of points, which the exporters and the CSV text are made from. add_ede_units fills the unit
 * table first; monitoring_points then looks units up by object type and instance. An SNMP row
 * without a BACnet partner still gives a point, with its BACnet texts left empty. monitoring_csv
 * writes the list with the columns in a fixed order.
 */
#include "core/monitoring/monitoring_points.h"

#include <algorithm>
#include <array>

#include "core/bacnet/engineering_units.h"
#include "core/common/csv_cell.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/compiler/snmp_records.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/points/point_list.h"

namespace mosaicor {
namespace {

int factor(std::uint8_t code) { return static_cast<int>(conversion_factor(code)); }

}  // namespace

void add_ede_units(const EdeFile& ede, Unit_Codes& units) {
  for (const TBACnet_Var& v : ede.variables) {
    const std::string_view unit = trim(v.unit_code);
    // A unit that is blank, no integer or outside 0 to 65535 is skipped, so the object simply has
    // no unit.
    if (unit.empty() || !is_integer_in(unit, 0, 0xFFFF)) continue;
    // emplace does not overwrite: when two files name a unit for the same object, the one added
    // first stays.
    units.emplace(std::make_pair(v.object_type, std::int64_t{v.object_instance}),
                  static_cast<std::uint32_t>(read_integer_or(unit, 0)));
  }
}

std::vector<Monitoring_Point> monitoring_points(const Project_Documents& docs, const Unit_Codes& units) {
  const ByteMap map = byte_map_of(docs);
  const PointList lines = build_point_list(docs, map);
  std::vector<Monitoring_Point> points;
  for (const SnmpPoint& s : snmp_points(docs, map)) {
    Monitoring_Point p;
    p.name = s.mib_name;
    p.oid = s.oid;
    p.is_int = s.is_int;
    p.writable = s.table == MapTable::SnmpWrite;
    p.community = s.community;
    const std::uint8_t snmp_code = Conversion_Code(upper_ascii(trim(s.conversion)));
    // A String object carries bytes, not a number, so its scale stays 1.
    p.scale = s.is_int ? factor(snmp_code) : 1;
    // Table and row together identify an SNMP row; the row number alone could match a row of the
    // other table.
    const auto partner = std::find_if(lines.lines.begin(), lines.lines.end(), [&](const PointLine& l) {
      return l.snmp.table == s.table && l.snmp.row == s.row;
    });
    if (partner != lines.lines.end()) {
      const BACnetPoint& b = partner->bacnet;
      p.device = b.device;
      p.object_type = b.object_type;
      p.instance = b.instance;
      p.property = b.property;
      p.mnemonic = b.mnemonic;
      p.is_text = !s.is_int && normalized(b.data_type) == "CHARACTER STRING";
      const int bacnet_code = Get_Conversion_Code(b.conversion, b.table == MapTable::Read ? kReadTable : kWriteTable);
      // The factor may be set on either side. The SNMP row's conversion goes first, and the BACnet
      // row's counts only when the SNMP code is 0.
      if (snmp_code == 0 && s.is_int) p.scale = factor(static_cast<std::uint8_t>(bacnet_code));
      // An instance that is no integer is looked up as -1 instead of ending the whole list.
      const auto unit = units.find({Get_Object_Type_Code(b.object_type), read_integer64(b.instance).value_or(-1)});
      if (unit != units.end()) p.unit = bacnet::units_name(unit->second);
    }
    points.push_back(std::move(p));
  }
  return points;
}

char csv_separator_of(std::string_view list_separator_text) {
  return trim(list_separator_text) == ";" ? ';' : ',';
}

std::string monitoring_csv(const std::vector<Monitoring_Point>& points, char separator) {
  std::string text = "\xEF\xBB\xBF";
  // Generic because the titles are string_views and the rows are strings; std::size works on both
  // arrays.
  const auto add_line = [&](const auto& cells) {
    for (std::size_t i = 0; i < std::size(cells); ++i) {
      if (i) text += separator;
      text += csv_cell(cells[i], separator);
    }
    text += "\r\n";
  };
  // The titles are plain words: csv_cell leaves them as they are.
  add_line(std::array<std::string_view, 12>{"mib_name", "oid", "type", "access", "scale", "community", "bacnet_device",
                                            "bacnet_object", "bacnet_instance", "bacnet_property", "unit", "mnemonic"});
  for (const Monitoring_Point& p : points) {
    // The order must follow the twelve titles above, as nothing ties a cell to its column but its
    // position.
    const std::string fields[] = {p.name,      p.oid + ".0", p.is_int ? "INTEGER" : "OCTET STRING",
                                  p.writable ? "read-write" : "read-only", std::to_string(p.scale),
                                  p.community, p.device,     p.object_type, p.instance, p.property, p.unit, p.mnemonic};
    add_line(fields);
  }
  return text;
}

}  // namespace mosaicor
