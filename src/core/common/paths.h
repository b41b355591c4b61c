#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace mosaicor {

// Paths travel through the program as UTF-8 text. These two turn them into the system's
// path and back: on Windows a plain std::string would be read in the ANSI code page, so a
// project folder with letters outside it would be lost.
std::filesystem::path file_path(std::string_view utf8);
std::string path_text(const std::filesystem::path& path);

// Joins a folder and a name with the platform's separator.
std::string join_path(const std::string& folder, const std::string& name);

// The last name of a folder's path: "Plant" for ".../Plant" and ".../Plant/" alike.
std::string folder_name(const std::string& folder);

}  // namespace mosaicor
