#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/common/atomic_file.h"
#include "core/common/result.h"
#include "core/common/text_decoding.h"

namespace mosaicor {

// Bounds that keep a wrong or damaged file from eating the memory (a document's tree takes
// up to sixteen times its size, a table row hundreds of bytes): documents of this program
// stay far below both. Larger files and tables are refused with a message.
inline constexpr std::uintmax_t kMaxDocumentBytes = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxTableRows = 65536;
inline constexpr File_Limit kDocumentLimit{kMaxDocumentBytes, "a document of this program"};

// The one way documents are read: the document's first node is the root; a document
// whose first node is not an element (a comment, say) has no root, so every key takes
// its default. A document that is not well-formed gives the XML reader's error. Control
// characters XML 1.0 forbids (a lenient reader takes them) are dropped from every value.
class XmlDocument {
 public:
  // Refuses a file larger than kMaxDocumentBytes before reading it.
  static Result<XmlDocument> load_file(const std::string& path);
  static Result<XmlDocument> load_text(std::string_view text);

  // The root element, or an empty handle when the first node is not an element.
  pugi::xml_node root() const;
  pugi::xml_document& doc() { return *doc_; }

 private:
  XmlDocument();
  std::shared_ptr<pugi::xml_document> doc_;
};

// Text of the child element `name` of `parent`; nullopt when it is missing.
std::optional<std::string> child_text(pugi::xml_node parent, const char* name);

// A table element with more than kMaxTableRows element children: the message naming it
// (and `where`, when not empty); otherwise success.
Status check_table_rows(pugi::xml_node table, const std::string& where);

// Appends the comment "SW_VERSION = <the program's version>" after the root element.
void append_version_comment(pugi::xml_document& doc);

// Serialises a document without an XML declaration, UTF-8, indented; control characters
// XML 1.0 forbids (all below 32 but tab, LF and CR) are left out.
std::string to_xml_text(const pugi::xml_document& doc);

// Serialises and writes a document atomically.
Status save_xml(const pugi::xml_document& doc, const std::string& path,
                FileAccess access = FileAccess::Normal);

}  // namespace mosaicor
