#pragma once
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/common/strings.h"
#include "core/common/xml_document.h"
#include "core/project/bacnet_vocabulary.h"

namespace mosaicor {

// BACnet_Master_Access.xml: the read table and the write table of a project. Every value
// is the untrimmed text of the table cell it came from.

// Rows of each table in the window; the compiler takes no more either.
inline constexpr int kBACnetTableRows = 512;

// One attribute of a row: its name, the table column it comes from and the value the
// window gives the cell when the attribute is absent.
struct RowAttribute {
  std::string_view name;
  int column;
  std::string_view window_default;
};

// Attribute order as written.
inline constexpr std::array<RowAttribute, 16> kReadRowAttributes{{
    {"Enable", 1, "Y"},
    {"IP_Address_Slave_ID", 2, ""},
    {"Object_Type", 3, ""},
    {"Instance", 4, ""},
    {"Property", 5, ""},
    {"NumByte", 6, ""},
    {"Enable_Destination", 7, "N"},
    {"Destination_Network", 8, ""},
    {"Destination_Length", 9, ""},
    {"Destination_Address", 10, ""},
    {"PollTime", 11, ""},
    {"MaxError", 12, ""},
    {"Position", 13, ""},
    {"StartBit", 14, ""},
    {"ConvertFrom", 16, "None"},
    {"Mnemonic", 19, ""},
}};

inline constexpr std::array<RowAttribute, 20> kWriteRowAttributes{{
    {"Enable", 1, "Y"},
    {"IP_Address_Slave_ID", 2, ""},
    {"Object_Type", 3, ""},
    {"Data_Type", 4, ""},
    {"Instance", 5, ""},
    {"Property", 6, ""},
    {"Priority", 7, ""},
    {"NumByte", 8, ""},
    {"Enable_Destination", 9, "N"},
    {"Destination_Network", 10, ""},
    {"Destination_Length", 11, ""},
    {"Destination_Address", 12, ""},
    {"OnChange", 13, "N"},
    {"OnTimer", 14, "N"},
    {"PollTime", 15, ""},
    {"MaxError", 16, ""},
    {"Position", 17, ""},
    {"StartBit", 18, ""},
    {"ConvertFrom", 20, "None"},
    {"Mnemonic", 23, ""},
}};

// Index of each attribute in the row arrays below, in written order.
namespace read_attr {
enum : int { Enable, Address, ObjectType, Instance, Property, NumByte, EnableDestination,
             DestinationNetwork, DestinationLength, DestinationAddress, PollTime, MaxError,
             Position, StartBit, ConvertFrom, Mnemonic };
}
namespace write_attr {
enum : int { Enable, Address, ObjectType, DataType, Instance, Property, Priority, NumByte,
             EnableDestination, DestinationNetwork, DestinationLength, DestinationAddress,
             OnChange, OnTimer, PollTime, MaxError, Position, StartBit, ConvertFrom, Mnemonic };
}

// A row as the document holds it: each attribute's text, or nullopt when it is absent.
// The texts point into the loaded document and live as long as it.
template <std::size_t N>
using DocumentRow = std::array<std::optional<std::string_view>, N>;
using ReadDocumentRow = DocumentRow<kReadRowAttributes.size()>;
using WriteDocumentRow = DocumentRow<kWriteRowAttributes.size()>;

// Enable is the first attribute of both rows. Absent, it counts as "Y", the window's
// default for it.
template <std::size_t N>
bool is_row_enabled(const DocumentRow<N>& row) {
  return !row[0] || is_enabled_text(*row[0]);
}

// The rows of a table that the window shows, validates and saves, and so the rows the
// compiler may take: up to the first row whose key attribute (the address for BACnet/IP
// and MS/TP, the object type otherwise) is absent or blank, and at most 512.
template <std::size_t N>
std::size_t rows_in_use(const std::vector<DocumentRow<N>>& rows, int bacnet_type) {
  const std::size_t key = bacnet_type == 0 || bacnet_type == 1 ? 1 : 2;  // same in both rows
  const std::size_t limit = std::min<std::size_t>(rows.size(), kBACnetTableRows);
  std::size_t n = 0;
  while (n < limit && rows[n][key] && !is_blank(*rows[n][key])) ++n;
  return n;
}

// The document as read: every element child of BACnet_Read and BACnet_Write, by position
// and whatever its name. A root without one of them has an empty table there.
class BACnetAccessDocument {
 public:
  static Result<BACnetAccessDocument> load_file(const std::string& path);
  static Result<BACnetAccessDocument> load_text(std::string_view text);

  const std::vector<ReadDocumentRow>& read_rows() const { return read_rows_; }
  const std::vector<WriteDocumentRow>& write_rows() const { return write_rows_; }

 private:
  explicit BACnetAccessDocument(XmlDocument xml);
  XmlDocument xml_;  // owns the texts the rows point into
  std::vector<ReadDocumentRow> read_rows_;
  std::vector<WriteDocumentRow> write_rows_;
};

// Rows to write: every attribute's text in written order (empty texts are written too).
using ReadRowTexts = std::array<std::string, kReadRowAttributes.size()>;
using WriteRowTexts = std::array<std::string, kWriteRowAttributes.size()>;

// The whole document as text, version comment after the root.
std::string bacnet_access_xml(const std::vector<ReadRowTexts>& read_rows,
                              const std::vector<WriteRowTexts>& write_rows);
// Rewrites the document whole, atomically.
Status save_bacnet_access(const std::string& path, const std::vector<ReadRowTexts>& read_rows,
                          const std::vector<WriteRowTexts>& write_rows);

}  // namespace mosaicor
