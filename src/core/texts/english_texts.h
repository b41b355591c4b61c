#pragma once
#include <string_view>

namespace mosaicor::texts {

inline constexpr int kTextCount = 2900;

// The built-in English text of an entry; free slots hold a single blank.
// Out-of-range indexes give a single blank as well.
std::string_view built_in_english(int index);

// How many of the gateway windows' entries carry a real (non-free-slot) English text; the
// texts of Mosaicor's own features (texts/own_texts.h) are not counted.
int built_in_english_count();

}  // namespace mosaicor::texts
