/*
 * Keeps the program's texts in one table that starts as the built-in English and is overlaid from
 * a language file. Loading a language resets the table to English first and then writes the file's
 * entries over it through the bounds-checked set, so an entry the file leaves out stays English.
 * The fill functions put values in place of numbered markers, on a text taken either from the
 * shared table or straight from the built-in English.
 */
#include "core/texts/text_table.h"

#include <filesystem>

#include "core/texts/language_file.h"
#include "core/common/paths.h"

namespace mosaicor::texts {

TextTable::TextTable() { Load_Default_Texts(); }

const std::string& TextTable::operator[](int index) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string blank = " ";
  if (index < 0 || index >= size()) return blank;
  return texts_[static_cast<std::size_t>(index)];
}

void TextTable::set(int index, std::string text) {
  if (index >= 0 && index < size()) texts_[static_cast<std::size_t>(index)] = std::move(text);
}

void TextTable::Load_Default_Texts() {
  texts_.clear();
  texts_.reserve(kTextCount);
  for (int i = 0; i < kTextCount; ++i) texts_.emplace_back(built_in_english(i));
}

bool TextTable::Load_Language_File(const std::string& path) {
  auto entries = read_language_file(path);
  if (!entries) return false;
  // In file order, so that a later line with the same index wins.
  for (LanguageEntry& e : *entries) set(e.index, std::move(e.text));
  return true;
}

void TextTable::Load_Language(const std::string& language_folder, std::string& language) {
  namespace fs = std::filesystem;
  Load_Default_Texts();
  auto file_of = [&](const std::string& name) {
    return join_path(language_folder, name + ".lng");
  };
  std::error_code ec;
  if (fs::exists(file_path(file_of(language)), ec)) {
    // A file that exists but cannot be read leaves the table in English.
    Load_Language_File(file_of(language));
    return;
  }
  language = "English";
  if (fs::exists(file_path(file_of(language)), ec)) Load_Language_File(file_of(language));
}

std::string filled(std::string_view text, std::initializer_list<std::string> values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only one digit is read: "%2" gives '2' - '1' = 1, the second value, and "%10" is "%1"
    // followed by a 0. A character below '1' wraps to a huge number, so "%0" is copied as it
    // stands, as is a % that ends the text.
    const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
    if (text[i] == '%' && n < values.size()) {
      out += values.begin()[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string tr_filled(int index, std::initializer_list<std::string> values) { return filled(tr(index), values); }

std::string english_filled(int index, std::initializer_list<std::string> values) {
  return filled(built_in_english(index), values);
}

TextTable& table() {
  static TextTable instance;
  return instance;
}

}  // namespace mosaicor::texts
