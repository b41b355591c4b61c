#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace mosaicor {

// Decodes the bytes of a text file into UTF-8: a byte-order mark selects UTF-8 or
// UTF-16 little/big endian (the mark is dropped); without one the bytes are Windows-1252.
std::string decode_text(std::string_view bytes);

// Encodes UTF-8 into Windows-1252; characters it cannot hold become '?'.
std::string to_windows_1252(std::string_view utf8);

// Splits text into lines at CR LF, LF or CR; line ends are not kept.
std::vector<std::string_view> split_lines(std::string_view text);

// Reads a whole file as bytes.
Result<std::string> read_file_bytes(const std::string& path);

// Reads and decodes a text file.
Result<std::string> read_text_file(const std::string& path);

}  // namespace mosaicor
