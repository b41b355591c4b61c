/*
 * Reads the BACnet read and write tables from XML into rows of optional texts, and writes such
 * tables back. Loading parses the document, checks the size of both tables and only then builds
 * the rows, whose texts are views into the parsed XML that the document object keeps. The
 * attribute arrays of the header drive both directions: they give each text its index when
 * reading, and its name and order when writing. Saving to a file and producing text share one
 * builder, so both yield the same document.
 */
#include "core/project/bacnet_access_document.h"
#include "core/project/document_saving.h"

namespace mosaicor {
namespace {

// Reads the attributes of one row element. The writer emits them in table order, so
// attribute k is looked for at place k first; any other order is found by name.
template <std::size_t N>
DocumentRow<N> read_row(pugi::xml_node node, const std::array<RowAttribute, N>& attributes) {
  DocumentRow<N> row{};
  std::size_t place = 0;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute(), ++place) {
    const std::string_view name = a.name();
    std::size_t index = N;
    // When Enable is missing, the address stands at place 0, does not match there and is found by
    // name at index 1.
    if (place < N && attributes[place].name == name) {
      index = place;
    } else {
      for (std::size_t i = 0; i < N && index == N; ++i)
        if (attributes[i].name == name) index = i;
    }
    // The first of two attributes with the same name wins, and unknown names are passed over. An
    // attribute not met stays nullopt, which differs from one present but empty.
    if (index < N && !row[index]) row[index] = std::string_view(a.value());
  }
  return row;
}

template <std::size_t N>
std::vector<DocumentRow<N>> read_table(pugi::xml_node table,
                                       const std::array<RowAttribute, N>& attributes) {
  std::vector<DocumentRow<N>> rows;
  // Comments and text between the rows are no elements and take no row number. A missing table is
  // a null node without children, so it gives no rows.
  for (pugi::xml_node n = table.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) rows.push_back(read_row(n, attributes));
  return rows;
}

template <std::size_t N>
void write_table(pugi::xml_node table, const std::vector<std::array<std::string, N>>& rows,
                 const std::array<RowAttribute, N>& attributes) {
  // Every attribute is written, even with an empty text, so a saved row reads back with none
  // absent.
  for (const auto& texts : rows) {
    pugi::xml_node row = table.append_child("row");
    for (std::size_t i = 0; i < N; ++i)
      row.append_attribute(std::string(attributes[i].name).c_str()).set_value(texts[i].c_str());
  }
}

pugi::xml_document build_document(const std::vector<ReadRowTexts>& read_rows,
                                   const std::vector<WriteRowTexts>& write_rows) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("BACnet_Master_Access");
  write_table(root.append_child("BACnet_Read"), read_rows, kReadRowAttributes);
  write_table(root.append_child("BACnet_Write"), write_rows, kWriteRowAttributes);
  append_version_comment(doc);
  return doc;
}

// Both tables within kMaxTableRows, before their rows are read.
Status check_tables(const XmlDocument& xml, const std::string& where) {
  // A size failure in the read table is returned first; the write table is then not looked at.
  const pugi::xml_node root = xml.root();
  if (Status s = check_table_rows(root.child("BACnet_Read"), where); !s) return s;
  return check_table_rows(root.child("BACnet_Write"), where);
}

}  // namespace

BACnetAccessDocument::BACnetAccessDocument(XmlDocument xml) : xml_(std::move(xml)) {
  // Taken from the member, not from the parameter, which has been moved from. The views stored in
  // the rows must point into the XML that this object owns.
  const pugi::xml_node root = xml_.root();
  read_rows_ = read_table(root.child("BACnet_Read"), kReadRowAttributes);
  write_rows_ = read_table(root.child("BACnet_Write"), kWriteRowAttributes);
}

Result<BACnetAccessDocument> BACnetAccessDocument::load_file(const std::string& path) {
  // The path is checked before the file is parsed, and the table sizes before the constructor
  // makes a row of each element.
  if (Status s = check_document_read(path); !s) return Result<BACnetAccessDocument>::failure(s);
  auto xml = XmlDocument::load_file(path);
  if (!xml) return Result<BACnetAccessDocument>::failure(xml);
  if (Status s = check_tables(*xml, path); !s) return Result<BACnetAccessDocument>::failure(s);
  return BACnetAccessDocument(std::move(*xml));
}

Result<BACnetAccessDocument> BACnetAccessDocument::load_text(std::string_view text) {
  auto xml = XmlDocument::load_text(text);
  if (!xml) return Result<BACnetAccessDocument>::failure(xml);
  // Text has no path to name in the message, so `where` stays empty.
  if (Status s = check_tables(*xml, ""); !s) return Result<BACnetAccessDocument>::failure(s);
  return BACnetAccessDocument(std::move(*xml));
}

std::string bacnet_access_xml(const std::vector<ReadRowTexts>& read_rows,
                              const std::vector<WriteRowTexts>& write_rows) {
  return to_xml_text(build_document(read_rows, write_rows));
}

Status save_bacnet_access(const std::string& path, const std::vector<ReadRowTexts>& read_rows,
                          const std::vector<WriteRowTexts>& write_rows) {
  return save_xml(build_document(read_rows, write_rows), path);
}

}  // namespace mosaicor
