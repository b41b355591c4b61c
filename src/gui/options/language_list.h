#pragma once
#include <string>
#include <vector>

namespace mosaicor::gui {

// Create_Lang_List: the file names of the language files (*.lng) in the folder, sorted
// without regard to letter case. Only regular files count; folders and links are left out.
std::vector<std::string> list_language_files(const std::string& language_folder);

// The picture of a language slot: name.bmp, else DefaultFlag.bmp, else none (empty).
std::string flag_picture(const std::string& language_folder, const std::string& language);

// Paging of the Language page: six slots a page.
inline constexpr int kSlotsPerPage = 6;
inline int page_count(int languages) { return (languages + kSlotsPerPage - 1) / kSlotsPerPage; }
// How many slots page `page` (from 1) fills.
inline int slots_on_page(int languages, int page) {
  const int left = languages - (page - 1) * kSlotsPerPage;
  return left < kSlotsPerPage ? left : kSlotsPerPage;
}

}  // namespace mosaicor::gui
