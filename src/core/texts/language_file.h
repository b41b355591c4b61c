#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/common/text_decoding.h"

namespace mosaicor::texts {

// One entry line of a language file: STRnnnn = text.
struct LanguageEntry {
  int index = 0;
  std::string text;
};

// Reads one line (UTF-8) of a language file; nullopt for a line that is not a valid entry
// (headers, comments, malformed lines and indexes outside the table are skipped).
std::optional<LanguageEntry> parse_language_line(std::string_view line);

// Every valid entry of a decoded (UTF-8) language file, in file order.
std::vector<LanguageEntry> parse_language_text(std::string_view text);

// A language file of this program holds a few hundred short lines: anything past 4 MB is
// something else, refused before it is read.
inline constexpr File_Limit kLanguageFileLimit{4u * 1024u * 1024u, "a language file"};

// Reads and decodes a language file (byte-order mark: UTF-8 or UTF-16; none: Windows-1252)
// and parses its entries; fails with a message when the file cannot be read.
Result<std::vector<LanguageEntry>> read_language_file(const std::string& path);

}  // namespace mosaicor::texts
