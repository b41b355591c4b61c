#include "core/common/xml_document.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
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

bool forbidden_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// A text without the control characters XML 1.0 forbids (a lenient reader takes them raw or
// as references); nullopt when it holds none.
std::optional<std::string> without_controls(const char* value) {
  std::string_view v(value);
  if (std::none_of(v.begin(), v.end(), forbidden_control)) return std::nullopt;
  std::string out;
  for (char c : v)
    if (!forbidden_control(c)) out += c;
  return out;
}

// What is read holds none of them either, so that a document read and written back reads
// the same (the writer leaves them out).
struct Control_Dropper : pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
      if (const auto clean = without_controls(a.value())) a.set_value(clean->c_str());
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
      if (const auto clean = without_controls(node.value())) node.set_value(clean->c_str());
    return true;
  }
};

// Only a text that holds such a byte, or a character reference, can give one: the walk over
// the tree is left out for the others (nearly every document).
bool may_hold_controls(std::string_view text) {
  if (text.find("&#") != std::string_view::npos) return true;
  // Eight bytes at a time: only a word with a byte below 0x20 (line ends, mostly) is looked
  // into byte by byte.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, text.data() + i, 8);
    if (((v - kOnes * 0x20) & ~v & kHighs) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k)
      if (forbidden_control(text[k])) return true;
  }
  for (; i < text.size(); ++i)
    if (forbidden_control(text[i])) return true;
  return false;
}

void drop_controls(pugi::xml_document& doc, std::string_view text) {
  if (!may_hold_controls(text)) return;
  Control_Dropper dropper;
  doc.traverse(dropper);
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
  drop_controls(*d.doc_, *bytes);
  return d;
}

Result<XmlDocument> XmlDocument::load_text(std::string_view text) {
  XmlDocument d;
  const auto r = d.doc_->load_buffer(text.data(), text.size(), kParseOptions);
  if (!r) return describe_failure(r, "");
  drop_controls(*d.doc_, text);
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
  const std::string saved = out.str();
  // The writer's own references ("&#07;": it writes a text's '&' as "&amp;"): those of
  // characters XML 1.0 forbids (controls other than tab, LF and CR) are dropped, so that
  // strict readers take the document; and a CR of element text, which the writer puts out
  // as it is and every XML reader takes for an LF there, becomes a reference that keeps it.
  // (Our documents hold no comment or CDATA where a reference would read differently.)
  std::string text;
  text.reserve(saved.size());
  for (std::size_t at = 0; at < saved.size(); ++at) {
    const char c = saved[at];
    if (c == '\r') {
      text += "&#13;";
      continue;
    }
    if (c == '&' && at + 4 < saved.size() && saved[at + 1] == '#' && std::isdigit(static_cast<unsigned char>(saved[at + 2])) &&
        std::isdigit(static_cast<unsigned char>(saved[at + 3])) && saved[at + 4] == ';') {
      const int code = (saved[at + 2] - '0') * 10 + (saved[at + 3] - '0');
      if (code < 32 && code != '\t' && code != '\n' && code != '\r') {
        at += 4;
        continue;
      }
    }
    text += c;
  }
  return text;
}

Status save_xml(const pugi::xml_document& doc, const std::string& path, FileAccess access) {
  return write_file_atomically(path, to_xml_text(doc), access);
}

}  // namespace mosaicor
