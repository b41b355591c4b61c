/*
 * Turns the SNMP trap XML into two lists of rows and back. Input from a file and from text meets
 * in read_tables, and output to either meets in build, so both ways share one format. The
 * attribute lists kSnmpReadAttrs and kSnmpWriteAttrs drive reading and writing alike: an attribute
 * outside its table's list is not read, and is gone once the document is saved again.
 */
#include "core/project/snmp_trap_document.h"

#include <filesystem>

#include "core/common/xml_document.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/project/document_saving.h"

namespace mosaicor {
namespace {

constexpr const char* kRoot = "SNMP_Trap";
constexpr const char* kReadTable = "SNMP_Trap_Read";
constexpr const char* kWriteTable = "SNMP_Trap_Write";

// An attribute missing from the XML stays unset in the row, which differs from one that is there
// with an empty text. The element's name is not looked at here.
std::vector<SnmpDocRow> read_rows(pugi::xml_node table, std::span<const SnmpAttr> attrs) {
  std::vector<SnmpDocRow> rows;
  // Rows are taken by position; comments and other non-element nodes are no rows.
  for (pugi::xml_node n = table.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    // The reference holds only until the next emplace_back, which may move the rows.
    SnmpDocRow& row = rows.emplace_back();
    for (SnmpAttr a : attrs)
      if (pugi::xml_attribute at = n.attribute(snmp_attr_name(a))) row.set(a, at.value());
  }
  return rows;
}

Result<SnmpTrapDocument> read_tables(const XmlDocument& xml, const std::string& where) {
  // The root's own name is not compared. With no root element, child() on the null node gives a
  // null node again, so the result is the "not found" failure below.
  const pugi::xml_node root = xml.root();
  const pugi::xml_node read = root.child(kReadTable);
  const pugi::xml_node write = root.child(kWriteTable);
  const std::string in = where.empty() ? std::string() : " in " + where;
  if (!read) return Result<SnmpTrapDocument>::failure(std::string(kReadTable) + " not found" + in, Error_Kind::Malformed);
  if (!write) return Result<SnmpTrapDocument>::failure(std::string(kWriteTable) + " not found" + in, Error_Kind::Malformed);
  // Both tables are checked before a row is taken from either, so a bad write table does not leave
  // a half-filled document.
  for (pugi::xml_node table : {read, write})
    if (Status s = check_table_rows(table, where); !s) return Result<SnmpTrapDocument>::failure(s);
  SnmpTrapDocument doc;
  doc.read = read_rows(read, kSnmpReadAttrs);
  doc.write = read_rows(write, kSnmpWriteAttrs);
  return doc;
}

// Writes the full attribute list for every row. An unset attribute becomes an empty one, so after
// a save and a load it is set, with the text "".
void write_rows(pugi::xml_node table, const std::vector<SnmpDocRow>& rows,
                std::span<const SnmpAttr> attrs) {
  for (const SnmpDocRow& row : rows) {
    pugi::xml_node n = table.append_child("row");
    for (SnmpAttr a : attrs) n.append_attribute(snmp_attr_name(a)).set_value(row.get(a).value_or("").c_str());
  }
}

void build(const SnmpTrapDocument& doc, pugi::xml_document& xml) {
  pugi::xml_node root = xml.append_child(kRoot);
  write_rows(root.append_child(kReadTable), doc.read, kSnmpReadAttrs);
  write_rows(root.append_child(kWriteTable), doc.write, kSnmpWriteAttrs);
  append_version_comment(xml);
}

}  // namespace

// Only the single letter counts, in either case: "y" is yes, "Yes" is not.
bool is_snmp_yes(std::string_view text) { return iequals_ascii(text, "Y"); }

// Indexed by the enum's number, so the names must stay in the order of SnmpAttr.
const char* snmp_attr_name(SnmpAttr a) {
  static constexpr const char* kNames[kSnmpAttrCount] = {
      "Enable",   "Community_Name", "Type",    "On_Change",   "On_Command", "On_Timer",   "Time",
      "Position", "Bit",            "NumBits", "Description", "IP_Address", "Conversion", "Mnemonic"};
  return kNames[static_cast<int>(a)];
}

std::span<const SnmpAttr> snmp_table_attrs(SnmpTable t) {
  if (t == SnmpTable::Read) return kSnmpReadAttrs;
  return kSnmpWriteAttrs;
}

// A missing file gives two empty tables, but a file that exists must hold both table elements,
// even if they have no rows.
Result<SnmpTrapDocument> read_snmp_trap_document(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(file_path(path), ec)) return SnmpTrapDocument{};
  if (Status s = check_document_read(path); !s) return Result<SnmpTrapDocument>::failure(s);
  auto xml = XmlDocument::load_file(path);
  if (!xml) return Result<SnmpTrapDocument>::failure(xml);
  return read_tables(*xml, path);
}

// There is no path to name, so the empty `where` leaves the " in ..." part out of the messages.
Result<SnmpTrapDocument> parse_snmp_trap_document(std::string_view xml_text) {
  auto xml = XmlDocument::load_text(xml_text);
  if (!xml) return Result<SnmpTrapDocument>::failure(xml);
  return read_tables(*xml, "");
}

std::string snmp_trap_document_text(const SnmpTrapDocument& doc) {
  pugi::xml_document xml;
  build(doc, xml);
  return to_xml_text(xml);
}

Status write_snmp_trap_document(const SnmpTrapDocument& doc, const std::string& path) {
  pugi::xml_document xml;
  build(doc, xml);
  return save_xml(xml, path);
}

}  // namespace mosaicor
