#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace mosaicor {

// Decodes the bytes of a text file into UTF-8: a byte-order mark selects UTF-8 or
// UTF-16 little/big endian (the mark is dropped); without one the bytes are Windows-1252.
std::string decode_text(std::string_view bytes);

// Encodes UTF-8 into Windows-1252; characters it cannot hold become '?'.
std::string to_windows_1252(std::string_view utf8);

// Hands out the lines of a text one by one: CR LF, LF or CR ends a line, line ends are
// not kept, and an empty last line (after a final line end) is not a line.
class LineReader {
 public:
  explicit LineReader(std::string_view text);
  // The next line, or false at the end of the text.
  bool next(std::string_view& line);

 private:
  void find_lf();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t next_lf_ = 0;  // the first LF at or after pos_; npos when there is none
};

// Splits text into lines as LineReader does.
std::vector<std::string_view> split_lines(std::string_view text);

// Reads a whole file as bytes.
Result<std::string> read_file_bytes(const std::string& path);

// Reads and decodes a text file.
Result<std::string> read_text_file(const std::string& path);

}  // namespace mosaicor
