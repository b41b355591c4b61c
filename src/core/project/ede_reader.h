#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace mosaicor {

// One object of an EDE file: the first sixteen fields of its line and the engineer's
// choices for the import. The texts are views into the decoded text of the file, which
// `source` keeps alive for as long as any object read from it lives (a file of ten
// thousand objects is read without a copy of each text). An object made by hand points
// its texts at storage that outlives it.
struct TBACnet_Var {
  // Written out so that a new object in the reader's list is not zeroed before its
  // members are set.
  TBACnet_Var() {}

  std::shared_ptr<const std::string> source;
  std::string_view keyname;
  int device_obj_instance = -1;
  std::string_view object_name;
  int object_type = -1;
  int object_instance = -1;
  std::string_view description;
  std::string_view present_value_default;
  std::string_view min_present_value;
  std::string_view max_present_value;
  bool commandable = false;
  bool support_COV = false;
  std::string_view hi_limit;
  std::string_view low_limit;
  std::string_view stete_text_reference;
  std::string_view unit_code;
  std::string_view vendor_specific_address;
  int line = 0;  // the object's line in the file, from 1 (0: made by hand)

  bool import = true;
  bool read = true;
  bool write = false;  // starts equal to commandable
  bool Swap_Read = false;
  bool Swap_Write = false;
};

// What Load_EDE_File found.
struct EdeFile {
  std::vector<TBACnet_Var> variables;  // objects of the sixteen known types, in file order
  bool mandatory_line_found = false;   // false: not an EDE file, the list is empty
  std::string separator = ";";
  std::size_t objects_left_out = 0;    // known objects beyond kMaxEdeVariables
  // Read as Windows-1252 (no byte-order mark) although its bytes beyond ASCII are valid
  // UTF-8: its accented texts are likely wrong, and the import says so.
  bool windows_1252_but_utf8 = false;
};

// Bounds that keep a wrong file (a disk image renamed .csv) from eating the memory:
// larger files are refused; objects beyond the count are counted, not kept.
inline constexpr std::uintmax_t kMaxEdeFileBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxEdeVariables = 100000;

// The separator a "mandatory" line names: the text between the first two "mandatory"
// words, trimmed, when it is one character; otherwise the default.
std::string FindSeparetor(std::string_view line, std::string_view default_separator);

// Reads decoded EDE text (UTF-8), keeping at most max_variables objects; the objects
// share the text.
EdeFile parse_ede_text(std::string text, std::size_t max_variables = kMaxEdeVariables);

// Reads an EDE file: a byte-order mark selects UTF-8 or UTF-16, else Windows-1252
// (UTF-16 without a mark is recognised by its zero bytes). Fails when the file cannot be
// read or is larger than kMaxEdeFileBytes.
Result<EdeFile> Load_EDE_File(const std::string& path);

}  // namespace mosaicor
