#include "texts/text_table.h"

namespace mosaicor::texts {

TextTable::TextTable() { Load_Default_Texts(); }

const std::string& TextTable::operator[](int index) const {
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

TextTable& table() {
  static TextTable instance;
  return instance;
}

}  // namespace mosaicor::texts
