/*
 * Checks how a language file becomes entries of the text table, from a single line up to the
 * choice of a file by language name. A line yields an index and a text or is ignored; a file is
 * decoded to UTF-8, split into lines, and its entries are laid over the table. Loading by path
 * leaves the table alone when the file cannot be read. Loading by language name first restores the
 * built-in English and falls back to the English file, changing the caller's language name to
 * match.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"
#include "core/texts/language_file.h"
#include "core/texts/text_table.h"

namespace mosaicor::texts {
namespace {

using test::TempDir;
using test::write_file;

constexpr const char* kPilcrow = "\xC2\xB6";  // in UTF-8, as the decoder hands it over

// Each search starts again from the front; the loop ends because the inserted bytes contain no
// '|'.
std::string with_pilcrows(std::string s) {
  for (std::size_t p; (p = s.find('|')) != std::string::npos;) s.replace(p, 1, kPilcrow);
  return s;
}

struct LineCase {
  const char* line;  // '|' stands for the pilcrow sign
  int index;         // -1: the line is ignored
  const char* text;
};

TEST(LanguageFileLine, EntryLinesGiveTheirEffects) {
  // The character before "=" is dropped before the number is read: "STR0017=" leaves 001, so index
  // 1, and "STR1=" leaves nothing, so the line is ignored. Plain, $ and 0x numbers are accepted:
  // $B53 is 2899, the last index, and 0x0B54 is 2900, one too many. Blanks around a text are
  // trimmed unless pilcrow signs enclose them, and "/#/" starts a comment.
  const LineCase cases[] = {
      {"STR0017 = Update Device", 17, "Update Device"},
      {"STR17   =   Update Device", 17, "Update Device"},
      {"STR0304 = |Selected Language : | /#/ keep the blank", 304, "Selected Language : "},
      {"STR0306 = | / |", 306, " / "},
      {"STR0017=Update Device", 1, "Update Device"},  // the digit before "=" is not the index
      {"STR0017 = a=b", 17, "a=b"},
      {"STR0017 = text /#/ comment", 17, "text"},
      {"STR0010 = ||", 10, ""},
      {"STR0010 = |", 10, ""},
      {"STR0010 = end| after", 10, "end"},
      {" \t STR0012 = tabs before", 12, "tabs before"},
      {"STR2899 = last", 2899, "last"},
      {"STR0000 = first", 0, "first"},
      {"STR0017 = /#/ to do", -1, ""},
      {"STR0017 =    ", -1, ""},
      {"STR2900 = x", -1, ""},
      {"STR-1 = x", -1, ""},
      {"str0017 = x", -1, ""},
      {"# STR0017 = x", -1, ""},
      {"STR0017 Update Device", -1, ""},
      {"STRabc = x", -1, ""},
      {"STR$11 = x", 17, "x"},  // an index is a number of the integer rule
      {"STR0x12 = y", 18, "y"},
      {"STR $B53 = z", 2899, "z"},
      {"STRx0B54 = x", -1, ""},  // 2900
      {"STR=x", -1, ""},
      {"STR1=x", -1, ""},
      {"", -1, ""},
  };
  for (const LineCase& c : cases) {
    const auto entry = parse_language_line(with_pilcrows(c.line));
    SCOPED_TRACE(c.line);
    if (c.index < 0) {
      EXPECT_FALSE(entry.has_value());
      continue;
    }
    // Stops here when there is no entry, since the next lines dereference it.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->index, c.index);
    EXPECT_EQ(entry->text, with_pilcrows(c.text));
  }
}

TEST(LanguageFileLine, LaterLineWithSameIndexWins) {
  TempDir dir;
  const auto path = dir.path() / "Twice.lng";
  // Mixes the three line ends: CR LF, a lone CR after "second", and a lone LF. If a lone CR did
  // not end a line, entry 16 would become part of the text of entry 15.
  write_file(path, "[Header]\r\nSTR0015 = first\r\nSTR0015 = second\rSTR0016 = third\n");
  TextTable table;
  ASSERT_TRUE(table.Load_Language_File(path.string()));
  EXPECT_EQ(table[15], "second");
  EXPECT_EQ(table[16], "third");
}

// The same entries in each encoding a language file may come in.
TEST(LanguageFileEncoding, ByteOrderMarkOrWindows1252) {
  const std::string utf8_text = "STR0304 = \xC2\xB6" "S\xC3\xA9lection : \xC2\xB6\r\nSTR0015 = Neu\r\n";
  // Writes the byte-order mark and then each code unit as two bytes in the chosen order: the
  // pilcrow U+00B6 becomes 00 B6 in big endian and B6 00 in little endian.
  auto utf16 = [](const std::u16string& s, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : s) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      bytes += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
  };
  const std::u16string text16 = u"STR0304 = \u00B6S\u00E9lection : \u00B6\r\nSTR0015 = Neu\r\n";
  // Three of the files announce their encoding with a byte-order mark. The last has none, so its
  // single bytes B6 and E9 must be read as Windows-1252 and come out as the UTF-8 pairs C2 B6 and
  // C3 A9.
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"utf8-bom", "\xEF\xBB\xBF" + utf8_text},
      {"utf16-le", utf16(text16, false)},
      {"utf16-be", utf16(text16, true)},
      {"cp1252", "STR0304 = \xB6S\xE9lection : \xB6\r\nSTR0015 = Neu\r\n"},
  };
  TempDir dir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const auto path = dir.path() / (std::string(f.name) + ".lng");
    write_file(path, f.bytes);
    TextTable table;
    ASSERT_TRUE(table.Load_Language_File(path.string()));
    // The pilcrow signs are gone but the blank before the closing one is kept.
    EXPECT_EQ(table[304], "S\xC3\xA9lection : ");
    EXPECT_EQ(table[15], "Neu");
    EXPECT_EQ(table[16], built_in_english(16));
  }
}

TEST(TextTableBuiltIn, HasEveryEntryFilled) {
  TextTable table;
  ASSERT_EQ(table.size(), 2900);
  for (int i = 0; i < table.size(); ++i) EXPECT_FALSE(table[i].empty()) << "index " << i;
  EXPECT_EQ(table[17], "Update Device");
  EXPECT_EQ(table[306], " / ");
  // A single blank counts as filled; only an empty text would fail the loop above.
  EXPECT_EQ(table[99], " ");
  EXPECT_EQ(built_in_english_count(), 359);
}

// Language files are written as name plus ".lng" into a folder of the test's own, and the name
// alone is then given as the language. The table is new for each test.
class LoadLanguage : public ::testing::Test {
 protected:
  std::string folder() const { return dir_.str(); }
  void lng(const std::string& name, const std::string& body) {
    write_file(dir_.path() / (name + ".lng"), body);
  }
  TempDir dir_;
  TextTable table_;
};

TEST_F(LoadLanguage, FileNamingOneTextChangesOnlyThatText) {
  lng("Deutsch", "STR0015 = Neue Konfiguration\n");
  std::string language = "Deutsch";
  table_.Load_Language(folder(), language);
  EXPECT_EQ(language, "Deutsch");
  for (int i = 0; i < 2900; ++i)
    if (i != 15) {
      // Stops at the first difference, so a wrongly rebuilt table does not report thousands of
      // failures.
      ASSERT_EQ(table_[i], built_in_english(i)) << "index " << i;
    }
  EXPECT_EQ(table_[15], "Neue Konfiguration");
}

TEST_F(LoadLanguage, TableIsRebuiltBeforeEachLoad) {
  lng("Full", "STR0015 = full 15\nSTR0016 = full 16\n");
  lng("Partial", "STR0016 = partial 16\n");
  std::string language = "Full";
  table_.Load_Language(folder(), language);
  language = "Partial";
  table_.Load_Language(folder(), language);
  // Partial.lng says nothing about entry 15. Without the rebuild, "full 15" from the language
  // before would still show.
  EXPECT_EQ(table_[15], "New Configuration");
  EXPECT_EQ(table_[16], "partial 16");
}

TEST_F(LoadLanguage, MissingFileFallsBackToEnglishFile) {
  // The text differs from the built-in one, so the test can tell the file from the built-in table.
  lng("English", "STR0015 = from English.lng\n");
  std::string language = "Klingon";
  table_.Load_Language(folder(), language);
  EXPECT_EQ(language, "English");
  EXPECT_EQ(table_[15], "from English.lng");
}

TEST_F(LoadLanguage, NoFileAtAllLeavesBuiltInEnglish) {
  table_.set(15, "left over");
  std::string language = "Klingon";
  table_.Load_Language(folder(), language);
  // The name changes to English even though there is no English.lng to load.
  EXPECT_EQ(language, "English");
  EXPECT_EQ(table_[15], "New Configuration");
}

TEST_F(LoadLanguage, UnreadableFileLeavesTableUnchanged) {
  table_.set(15, "kept");
  // A folder named like a language file exists but cannot be read as one.
  std::filesystem::create_directories(dir_.path() / "Broken.lng");
  EXPECT_FALSE(table_.Load_Language_File((dir_.path() / "Broken.lng").string()));
  EXPECT_FALSE(table_.Load_Language_File((dir_.path() / "Missing.lng").string()));
  EXPECT_EQ(table_[15], "kept");

  // Unlike the load by path above, the load by name rebuilds the table first, so "kept" is lost
  // even though the file cannot be read.
  std::string language = "Broken";
  table_.Load_Language(folder(), language);
  EXPECT_EQ(table_[15], "New Configuration");
}

TEST_F(LoadLanguage, FileWithoutValidEntryKeepsEnglish) {
  // The lines fail in three ways: no entry at all, a lower-case prefix, and a text that is nothing
  // but a comment.
  lng("Empty", "; nothing here\nstr0015 = lower case\nSTR0015 = /#/ todo\n");
  std::string language = "Empty";
  table_.Load_Language(folder(), language);
  EXPECT_EQ(table_[15], "New Configuration");
}

}  // namespace
}  // namespace mosaicor::texts
