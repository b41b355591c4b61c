#include "core/common/utf8.h"

#include <gtest/gtest.h>

#include "core/common/text_decoding.h"
#include "core/common/utf16.h"

namespace mosaicor {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, ValidTextIsKeptAndEachInvalidPartBecomesOneReplacement) {
  const struct {
    std::string text;
    std::string valid;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {kFffd, kFffd},
      {"\xC0\xAF", kFffd + kFffd},                 // overlong: C0 is never a lead byte
      {"\xE0\x9F\xBF", kFffd + kFffd + kFffd},     // overlong three-byte form
      {"\xED\xBF\xBF", kFffd + kFffd + kFffd},     // encoded surrogate U+DFFF
      {"\xF5\x80\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
      {"\xF0\x9F\x98", kFffd},                     // cut: its valid start is one part
      {"\xF0\x9F\x98" "A\xC3\xA9", kFffd + "A\xC3\xA9"},
      {"\x80" "abcdefgh\xBF", kFffd + "abcdefgh" + kFffd},  // stray continuation bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valid_utf8(c.text), c.valid) << c.text;
    // A UTF-8 file with its byte-order mark is read the same way.
    EXPECT_EQ(decode_text("\xEF\xBB\xBF" + c.text), c.valid) << c.text;
  }
}

TEST(Utf8, LengthsAndWindows1252CountAReplacementAsOneCharacter) {
  EXPECT_EQ(utf16_units("a\xED\xA0\x80" "b"), (std::u16string{u'a', 0xFFFD, 0xFFFD, 0xFFFD, u'b'}));
  EXPECT_EQ(utf16_units("\xF0\x9F\x98\x80").size(), 2u);
  EXPECT_EQ(to_windows_1252("\xC1\x81\xE2\x82\xAC\xC3\xA9"), "??\x80\xE9");
}

TEST(Utf8, EncodingNeverWritesASurrogateOrMoreThanU10FFFF) {
  for (const char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out;
    append_utf8(out, cp);
    EXPECT_EQ(out, kFffd) << static_cast<unsigned>(cp);
  }
  std::string out;
  append_utf8(out, 0x1F600);
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace mosaicor
