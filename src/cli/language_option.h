#pragma once
// The commands' --language (report, checkout) and texts --file: a language file's texts over
// those of `table`.
#include <string>

#include "core/texts/language_file.h"
#include "core/texts/text_table.h"

namespace mosaicor::cli {

// Empty when the file's texts are in `table`, else why not ("cannot read the language file: ...").
inline std::string overlay_language_file(texts::TextTable& table, const std::string& path) {
  auto entries = texts::read_language_file(path);
  if (!entries) return "cannot read the language file: " + entries.error();
  for (texts::LanguageEntry& e : *entries) table.set(e.index, std::move(e.text));
  return {};
}

}  // namespace mosaicor::cli
