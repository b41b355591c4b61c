#pragma once
#include <cstdint>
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

// The most a reader takes of a file, and what a larger file is not (for the message:
// "a document of this program").
struct File_Limit {
  std::uintmax_t max_bytes;
  const char* kind;
};
// Firmware images and bank files: far above what a gateway holds (8 MB and 200,000 bytes).
inline constexpr File_Limit kImageFileLimit{16u * 1024u * 1024u, "a firmware image or bank file"};

// Reads a whole file as bytes, only a regular file (links followed): a folder, a device
// such as /dev/zero or a pipe is refused before it is opened (Cannot_Read), and a file
// larger than the limit before or while it is read (Malformed: "... is larger than 16 MB:
// it is not a document of this program").
Result<std::string> read_file_bytes(const std::string& path, File_Limit limit);

// Reads and decodes a text file, as read_file_bytes.
Result<std::string> read_text_file(const std::string& path, File_Limit limit);

}  // namespace mosaicor
