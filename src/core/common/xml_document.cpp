#include "core/common/xml_document.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "core/build_settings.h"
#include "core/common/paths.h"
#include "core/common/text_decoding.h"

namespace mosaicor {
namespace {

// A value made only of blanks is a value: keep whitespace text that is an element's only child.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata_single;

Result<XmlDocument> describe_failure(const pugi::xml_parse_result& r, const std::string& where) {
  std::string message = "XML error";
  if (!where.empty()) message += " in " + where;
  message += " at offset " + std::to_string(r.offset) + ": " + r.description();
  return Result<XmlDocument>::failure(message, Error_Kind::Malformed);
}

}  // namespace

XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}

Result<XmlDocument> XmlDocument::load_file(const std::string& path) {
  // Read here rather than by pugixml, whose narrow file name would be read in the ANSI code
  // page on Windows.
  const Result<std::string> bytes = read_file_bytes(path, kDocumentLimit);
  if (!bytes) return Result<XmlDocument>::failure(bytes);
  XmlDocument d;
  const auto r = d.doc_->load_buffer(bytes->data(), bytes->size(), kParseOptions);
  if (!r) return describe_failure(r, path);
  return d;
}

Result<XmlDocument> XmlDocument::load_text(std::string_view text) {
  XmlDocument d;
  const auto r = d.doc_->load_buffer(text.data(), text.size(), kParseOptions);
  if (!r) return describe_failure(r, "");
  return d;
}

pugi::xml_node XmlDocument::root() const {
  // Declarations and processing instructions are not the document's first node.
  pugi::xml_node n = doc_->first_child();
  while (n && (n.type() == pugi::node_declaration || n.type() == pugi::node_pi)) n = n.next_sibling();
  return n.type() == pugi::node_element ? n : pugi::xml_node();
}

Status check_table_rows(pugi::xml_node table, const std::string& where) {
  std::size_t rows = 0;
  for (pugi::xml_node n = table.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || ++rows <= kMaxTableRows) continue;
    std::string message = std::string(table.name()) + " has more than " + std::to_string(kMaxTableRows) + " rows";
    if (!where.empty()) message += " in " + where;
    return Status::failure(message + ": it is not a table of this program", Error_Kind::Malformed);
  }
  return {};
}

std::optional<std::string> child_text(pugi::xml_node parent, const char* name) {
  if (!parent) return std::nullopt;
  const pugi::xml_node child = parent.child(name);
  if (!child) return std::nullopt;
  return std::string(child.text().get());
}

void append_version_comment(pugi::xml_document& doc) {
  doc.append_child(pugi::node_comment).set_value(("SW_VERSION = " + std::string(build::kSoftwareVersion)).c_str());
}

std::string to_xml_text(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string text = out.str();
  // The writer puts a CR of element text out as it is, and every XML reader takes a line
  // end there for one LF: written as a character reference, a value keeps its CR. (Our
  // documents hold no comment or CDATA where the reference would read differently.)
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 5))
    text.replace(at, 1, "&#13;");
  return text;
}

Status save_xml(const pugi::xml_document& doc, const std::string& path, FileAccess access) {
  return write_file_atomically(path, to_xml_text(doc), access);
}

}  // namespace mosaicor
