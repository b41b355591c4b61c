/*
 * Pairs the BACnet and SNMP rows that exchange data through the shared byte array and turns each
 * into display texts. The byte map says which rows meet; the row numbers in it lead back to the
 * documents for the cell texts, and the row compilers supply times and flags. SNMP rows also get
 * the name and OIDs of their MIB object, which are looked up through SnmpPoints. The map must be
 * drawn from the same documents, because its row numbers index their tables without a check.
 */
#include "core/points/point_list.h"

#include <algorithm>
#include <utility>

#include "core/common/strings.h"
#include "core/compiler/bacnet_records.h"
#include "core/compiler/snmp_records.h"
#include "core/mapping/byte_map_text.h"
#include "core/mib/snmp_mib.h"

namespace mosaicor {
namespace {

// An absent attribute and a blank cell both come out as an empty text.
template <std::size_t N>
std::string text_of(const DocumentRow<N>& row, int index) {
  return trim_copy(row[index].value_or(std::string_view()));
}

std::string text_of(const SnmpDocRow& row, SnmpAttr a) { return trim_copy(row.get(a).value_or("")); }

std::string or_none(std::string text) { return text.empty() ? "None" : text; }

// Where the texts the point list shows sit in a read row and in a write row.
struct PointAttributes {
  int address, object_type, instance, property, convert_from, mnemonic;
};
constexpr PointAttributes kReadPoint{read_attr::Address,  read_attr::ObjectType,  read_attr::Instance,
                                     read_attr::Property, read_attr::ConvertFrom, read_attr::Mnemonic};
constexpr PointAttributes kWritePoint{write_attr::Address,  write_attr::ObjectType,  write_attr::Instance,
                                      write_attr::Property, write_attr::ConvertFrom, write_attr::Mnemonic};

template <std::size_t N>
void take_texts(BACnetPoint& p, const DocumentRow<N>& row, const PointAttributes& a) {
  p.device = text_of(row, a.address);
  p.object_type = text_of(row, a.object_type);
  p.instance = text_of(row, a.instance);
  p.property = text_of(row, a.property);
  p.conversion = or_none(text_of(row, a.convert_from));
  p.mnemonic = text_of(row, a.mnemonic);
}

BACnetPoint bacnet_point(const Project_Documents& docs, const MapRow& m) {
  BACnetPoint p;
  p.table = m.table;
  p.row = m.row;
  p.where = describe_bits(m.bits);
  if (m.table == MapTable::Read) {
    // Map rows count from 1, the document's vector from 0.
    const ReadDocumentRow& row = docs.bacnet->read_rows()[m.row - 1];
    take_texts(p, row, kReadPoint);
    // The period comes from the compiled record, not from the cell, so the list shows the number
    // the compiler arrives at.
    p.period_ms = compile_bacnet_read_row(row, docs.bacnet_type()).Period;
  } else {
    const WriteDocumentRow& row = docs.bacnet->write_rows()[m.row - 1];
    take_texts(p, row, kWritePoint);
    p.data_type = text_of(row, write_attr::DataType);
    const BACnet_Record rec = compile_bacnet_write_row(row, docs.bacnet_type());
    p.period_ms = rec.Period;
    p.on_change = (rec.Flags & kFlagOnChange) != 0;
  }
  return p;
}

// The object number of every table row the module makes an object of (0: none).
std::vector<std::size_t> object_numbers(const std::vector<MibObject>& objects, std::size_t rows) {
  std::vector<std::size_t> numbers(rows, 0);
  // Objects are numbered from 1 in list order: with objects made of rows 2 and 5 in a table of
  // five, the result is 0, 1, 0, 0, 2.
  for (std::size_t i = 0; i < objects.size(); ++i) numbers[objects[i].row - 1] = i + 1;
  return numbers;
}

// Works out the MIB objects of both tables once and then answers for single rows. It keeps a
// reference to the document, which must outlive it. The number tables are built from objects_, so
// objects_ has to stay declared before them.
class SnmpPoints {
 public:
  explicit SnmpPoints(const SnmpTrapDocument& doc)
      : doc_(doc),
        objects_(mib_objects(doc)),
        read_numbers_(object_numbers(objects_.read, doc.read.size())),
        write_numbers_(object_numbers(objects_.write, doc.write.size())) {}

  SnmpPoint point(const MapRow& m) const {
    const bool read = m.table == MapTable::SnmpRead;
    const SnmpDocRow& row = (read ? doc_.read : doc_.write)[m.row - 1];
    const TSNMP_Rec rec = compile_snmp_row(row, read ? SnmpTable::Read : SnmpTable::Write);
    SnmpPoint p;
    p.table = m.table;
    p.row = m.row;
    p.where = describe_bits(m.bits);
    // The row must have an object: its number is 1 or more, and the next line subtracts 1 to index
    // the list. A row numbered 0 has no entry there.
    p.number = (read ? read_numbers_ : write_numbers_)[m.row - 1];
    const MibObject& object = (read ? objects_.read : objects_.write)[p.number - 1];
    const MibBranch branch = read ? MibBranch::ReadValues : MibBranch::WriteValues;
    p.mib_name = mib_object_name(branch, p.number, object.description);
    p.oid = mib_object_oid(branch, p.number);
    p.is_int = object.is_int;
    p.community = text_of(row, SnmpAttr::Community_Name);
    p.conversion = or_none(text_of(row, SnmpAttr::Conversion));
    // Only read rows have a trap object; for write rows the trap fields keep their defaults.
    if (read) {
      p.trap_oid = mib_object_oid(MibBranch::Traps, p.number);
      // Other bits of the record's flags are masked out, so the field holds nothing but the three
      // trap conditions.
      p.trap_flags = rec.Flags & (kSnmpTrapOnChange | kSnmpTrapOnCommand | kSnmpTrapOnTimer);
      p.trap_time_ms = rec.Time;
      p.trap_address = text_of(row, SnmpAttr::IP_Address);
    }
    return p;
  }

 private:
  const SnmpTrapDocument& doc_;
  MibObjects objects_;
  std::vector<std::size_t> read_numbers_;
  std::vector<std::size_t> write_numbers_;
};

// The overlap of two spans: 0 to 16 and 8 to 24 share 8 to 16. Spans that do not meet would give a
// begin at or past the end, so it is meant for rows known to meet.
BitSpan shared_bits(BitSpan a, BitSpan b) { return {std::max(a.begin, b.begin), std::min(a.end, b.end)}; }

}  // namespace

PointList build_point_list(const Project_Documents& docs, const ByteMap& map) {
  const SnmpPoints snmp(docs.snmp);
  PointList list;
  for (const auto& [w, r] : meeting_pairs(map)) {
    const MapRow& writer = map.rows[w];
    const MapRow& reader = map.rows[r];
    // Two rows of the same protocol make no line here; such meetings are reported through
    // own_side.
    if (is_bacnet_table(writer.table) == is_bacnet_table(reader.table)) continue;
    const bool bacnet_fills = is_bacnet_table(writer.table);
    const MapRow& bacnet = bacnet_fills ? writer : reader;
    const MapRow& other = bacnet_fills ? reader : writer;
    list.lines.push_back({bacnet_fills, shared_bits(writer.bits, reader.bits), bacnet_point(docs, bacnet), snmp.point(other)});
  }
  // Stable, so lines that begin at the same bit keep the order in which meeting_pairs gave them.
  std::stable_sort(list.lines.begin(), list.lines.end(),
                   [](const PointLine& a, const PointLine& b) { return a.shared.begin < b.shared.begin; });
  list.own_side = own_side_meetings(map);
  return list;
}

std::vector<SnmpPoint> snmp_points(const Project_Documents& docs, const ByteMap& map) {
  // Built once for the whole loop, since its constructor goes through both SNMP tables.
  const SnmpPoints snmp(docs.snmp);
  std::vector<SnmpPoint> points;
  for (const MapRow& row : map.rows)
    if (!is_bacnet_table(row.table)) points.push_back(snmp.point(row));
  return points;
}

}  // namespace mosaicor
