#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts/english_texts.h"

namespace mosaicor::texts {

// The process-wide list of the 2,900 user-visible texts, English built in and
// overlaid from a language file.
class TextTable {
 public:
  TextTable();  // filled with the built-in English texts

  // The current text of an entry; a single blank for an index outside the table.
  const std::string& operator[](int index) const;
  int size() const { return static_cast<int>(texts_.size()); }
  void set(int index, std::string text);

  void Load_Default_Texts();
  // Overwrites the entries a language file names; false when the file cannot be read
  // (the table is then left unchanged).
  bool Load_Language_File(const std::string& path);
  // Load_Default_Texts, then LANGUAGE/<language>.lng; falls back to English and sets
  // `language` to "English" when that file does not exist.
  void Load_Language(const std::string& language_folder, std::string& language);

 private:
  std::vector<std::string> texts_;
};

// The table the program shows its texts from (owned for the whole run).
TextTable& table();

// Shortcut for table()[index].
inline const std::string& tr(int index) { return table()[index]; }

// The text with %1, %2, ... replaced by the values in order (a translation may move them).
std::string tr_filled(int index, std::initializer_list<std::string> values);
// The same from the built-in English, whatever language is loaded: for what files hold.
std::string english_filled(int index, std::initializer_list<std::string> values);
// `text` with %1, %2, ... replaced.
std::string filled(std::string_view text, std::initializer_list<std::string> values);

}  // namespace mosaicor::texts
