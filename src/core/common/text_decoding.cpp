/*
 * Reads whole files under a size limit and converts text between UTF-8, UTF-16 and Windows-1252.
 * read_text_file passes what read_file_bytes gives to decode_text, which picks one decoder by the
 * leading bytes; to_windows_1252 goes the other way through the same table. LineReader and
 * split_lines hand out views into the caller's text, so that text must outlive the lines taken
 * from it. Reading reports failure in its Result, while decoding has no failure to report.
 */
#include "core/common/text_decoding.h"
#include "core/common/paths.h"
#include "core/common/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace mosaicor {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five undefined bytes (kept as U+0080.. controls).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Joins byte pairs into units and surrogate pairs into one code point: D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = U+1F600. A surrogate without its partner becomes U+FFFD.
std::string decode_utf16(std::string_view b, bool big_endian) {
  std::string out;
  out.reserve(b.size() / 2);
  auto unit = [&](std::size_t i) -> char16_t {
    const auto hi = static_cast<unsigned char>(b[big_endian ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(b[big_endian ? i + 1 : i]);
    return static_cast<char16_t>((hi << 8) | lo);
  };
  // A single byte left at the end is dropped: of 5 bytes, the units at 0 and 2 are read.
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < b.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // i stays on this unit, so the one after it is still decoded by itself in the next round.
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    append_utf8(out, cp);
  }
  return out;
}

std::string decode_cp1252(std::string_view b) {
  std::string out;
  out.reserve(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    // ASCII is copied a run at a time.
    const std::size_t run = ascii_run_end(b, i);
    out.append(b.data() + i, run - i);
    if (run == b.size()) break;
    i = run;
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 0xA0) {
      const char16_t m = kCp1252High[c - 0x80];
      append_utf8(out, m ? m : c);
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

}  // namespace

// UTF-8 without a mark is taken as Windows-1252 too: the bytes C3 A9 come out as U+00C3 U+00A9,
// not as U+00E9.
std::string decode_text(std::string_view b) {
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return valid_utf8(b.substr(3));
  if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return decode_utf16(b.substr(2), false);
  if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return decode_utf16(b.substr(2), true);
  return decode_cp1252(b);
}

std::string to_windows_1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = next_code_point(s, i);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += static_cast<char>(cp); continue; }
    char mapped = '?';
    // Searches the decoding table backwards: U+20AC is found at k = 0 and gives 0x80. An undefined
    // slot matches its own control, U+0081 at k = 1, so every byte decode_cp1252 reads comes back
    // the same.
    for (int k = 0; k < 32; ++k)
      if (kCp1252High[k] == cp || (kCp1252High[k] == 0 && cp == static_cast<char32_t>(0x80 + k))) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    out += mapped;
  }
  return out;
}

LineReader::LineReader(std::string_view text) : text_(text) { find_lf(); }

void LineReader::find_lf() {
  const void* lf = pos_ < text_.size() ? std::memchr(text_.data() + pos_, '\n', text_.size() - pos_) : nullptr;
  next_lf_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) : std::string_view::npos;
}

bool LineReader::next(std::string_view& line) {
  const std::size_t size = text_.size();
  if (pos_ >= size) return false;
  const char* data = text_.data();
  // The next LF is remembered, so a file whose lines end in CR alone is not searched to
  // its end for every line.
  if (next_lf_ != std::string_view::npos && next_lf_ < pos_) find_lf();
  const std::size_t end = next_lf_ == std::string_view::npos ? size : next_lf_;
  if (const void* cr = std::memchr(data + pos_, '\r', end - pos_)) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    line = text_.substr(pos_, at - pos_);
    // CR LF is skipped as one; stepping over the CR alone would give an extra empty line at the
    // LF.
    pos_ = at + (at + 1 < size && data[at + 1] == '\n' ? 2 : 1);
    return true;
  }
  line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  return true;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineReader reader(text);
  for (std::string_view line; reader.next(line);) lines.push_back(line);
  return lines;
}

namespace {

// Uses a larger unit only when it divides evenly: 16777216 gives "16 MB", while 200000 leaves 320
// over a whole KB and gives "200000 bytes".
std::string size_text(std::uintmax_t bytes) {
  constexpr std::uintmax_t kMB = 1024 * 1024, kKB = 1024;
  if (bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  if (bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
  return std::to_string(bytes) + " bytes";
}

Result<std::string> too_large(const std::string& path, File_Limit limit) {
  return Result<std::string>::failure(path + " is larger than " + size_text(limit.max_bytes) + ": it is not " +
                                      limit.kind, Error_Kind::Malformed);
}

}  // namespace

Result<std::string> read_file_bytes(const std::string& path, File_Limit limit) {
  using R = Result<std::string>;
  // A folder opens like a file on some systems and then throws from the first read; a
  // device or a pipe would be read forever or never answer.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(file_path(path), ec);
  if (std::filesystem::is_directory(st)) return R::failure("Cannot read " + path + ": it is a folder", Error_Kind::Cannot_Read);
  if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
    return R::failure("Cannot read " + path + ": it is not a regular file", Error_Kind::Cannot_Read);
  // On failure size holds the largest value rather than a length, so each use of it tests ec
  // first.
  const std::uintmax_t size = std::filesystem::file_size(file_path(path), ec);
  if (!ec && size > limit.max_bytes) return too_large(path, limit);
  std::ifstream in(file_path(path), std::ios::binary);
  if (!in) return R::failure("Cannot read " + path + ": " + std::strerror(errno), Error_Kind::Cannot_Read);
  try {
    // The file's size is read straight into the string; whatever follows (a file that grew,
    // a file swapped meanwhile) in pieces, one byte past the limit at most.
    std::string bytes;
    if (!ec && size > 0) {
      bytes.resize(size);
      in.read(bytes.data(), static_cast<std::streamsize>(size));
      // A file that shrank gives fewer bytes than asked; the cut removes the zero bytes resize put
      // there.
      bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    char piece[1 << 16];
    while (in && bytes.size() <= limit.max_bytes) {
      // The extra byte tells a file of exactly the limit from a larger one; the loop's test keeps
      // room at 1 or more.
      const std::size_t room = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof piece, limit.max_bytes + 1 - bytes.size()));
      // A short last read sets the fail state yet leaves bytes in piece, so only a read that got
      // none breaks off here.
      if (!in.read(piece, static_cast<std::streamsize>(room)) && in.gcount() == 0) break;
      bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return R::failure("Cannot read " + path, Error_Kind::Cannot_Read);
    if (bytes.size() > limit.max_bytes) return too_large(path, limit);
    return bytes;
  } catch (const std::ios_base::failure& e) {
    return R::failure("Cannot read " + path + ": " + e.what(), Error_Kind::Cannot_Read);
  }
}

// The limit counts the bytes on disk; the decoded text can be longer, as 0x80 becomes the three
// bytes of U+20AC.
Result<std::string> read_text_file(const std::string& path, File_Limit limit) {
  auto bytes = read_file_bytes(path, limit);
  if (!bytes) return bytes;
  return decode_text(*bytes);
}

}  // namespace mosaicor
