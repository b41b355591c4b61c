/*
 * Checks how bytes of several encodings become UTF-8, how text is cut into lines, and how UTF-8
 * goes back to Windows-1252. A byte-order mark decides the encoding, and bytes without one are
 * taken as Windows-1252. The last test covers reading from disk, where failure comes back as a
 * result with a message.
 */
#include <gtest/gtest.h>

#include "core/common/text_decoding.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

TEST(TextDecoding, ByteOrderMarkSelectsEncoding) {
  const struct {
    const char* name;
    // The UTF-16 cases give their length explicitly, since a string built from a plain literal
    // would end at the first zero byte.
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"utf8 bom", "\xEF\xBB\xBF" "a\xC2\xB6\xE2\x82\xAC", "a\xC2\xB6\xE2\x82\xAC"},
      {"utf16 le", std::string("\xFF\xFE" "a\0\xB6\0\xAC\x20", 8), "a\xC2\xB6\xE2\x82\xAC"},
      {"utf16 be", std::string("\xFE\xFF\0a\0\xB6\x20\xAC", 8), "a\xC2\xB6\xE2\x82\xAC"},
      {"utf16 le surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"cp1252 euro and pilcrow", "a\xB6\x80\xE9", "a\xC2\xB6\xE2\x82\xAC\xC3\xA9"},
      {"plain ascii", "STR0001 = x", "STR0001 = x"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_text(c.bytes), c.utf8) << c.name;
}

TEST(TextDecoding, SplitLinesAtEveryLineEnd) {
  const auto lines = split_lines("a\r\nb\nc\rd\r\n\r\ne");
  // CR LF counts as one line end, so the doubled CR LF gives one empty line; the last line needs
  // no end.
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(split_lines("").empty());
  // Lone CRs after the last LF, a CR right before the end, lines of CR alone.
  EXPECT_EQ(split_lines("a\nb\rc\rd"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(split_lines("x\r"), (std::vector<std::string_view>{"x"}));
  // Three line ends: a lone CR, a CR LF, then a lone LF, each closing an empty line.
  EXPECT_EQ(split_lines("\r\r\n\n"), (std::vector<std::string_view>{"", "", ""}));
}

TEST(TextDecoding, Windows1252AsciiRunsOfEveryLength) {
  // The ASCII copy works eight bytes at a time: high bytes at each place of a word.
  for (std::size_t at = 0; at < 20; ++at) {
    // 20 bytes make two full words and a rest of four, so the high byte falls in both words and in
    // the tail.
    std::string bytes(20, 'a');
    bytes[at] = '\xE9';
    std::string expected(20, 'a');
    // One byte E9 becomes two in UTF-8, so everything after it shifts by one.
    expected.replace(at, 1, "\xC3\xA9");
    EXPECT_EQ(decode_text(bytes), expected) << at;
  }
}

TEST(TextDecoding, Windows1252RoundTrip) {
  EXPECT_EQ(to_windows_1252("a\xC2\xB6\xE2\x82\xAC\xC3\xA9"), "a\xB6\x80\xE9");
  EXPECT_EQ(to_windows_1252("\xE4\xB8\xAD"), "?");  // no such character in the code page
}

TEST(TextDecoding, UnreadableFilesFailWithAMessage) {
  test::TempDir dir;
  constexpr File_Limit kLimit{1024, "a text file"};
  EXPECT_FALSE(read_text_file((dir.path() / "missing.txt").string(), kLimit));
  // A folder exists but can't be read as a file; the message must name its path.
  const auto folder = read_text_file(dir.str(), kLimit);
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.error().find(dir.str()), std::string::npos);
}

}  // namespace
}  // namespace mosaicor
