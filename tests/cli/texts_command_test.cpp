/*
 * Runs the texts command as a user would and compares its output, one line per text with number,
 * tab and text, with the built-in English table. A language file replaces single entries, and one
 * that cannot be read must end the command with exit code 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"
#include "core/texts/english_texts.h"

namespace mosaicor {
namespace {

using test::run_cli;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CliTexts, PrintsTheBuiltInTable) {
  const auto r = run_cli({"texts"});
  ASSERT_EQ(r.exit_code, 0);
  const auto lines = lines_of(r.out);
  // Must stop the test on a wrong count, since the loop indexes lines without a bounds check.
  ASSERT_EQ(lines.size(), 2900u);
  for (int i = 0; i < 2900; ++i)
    ASSERT_EQ(lines[i], std::to_string(i) + "\t" + std::string(texts::built_in_english(i)));
  EXPECT_EQ(lines[306], "306\t / ");
}

TEST(CliTexts, OverlaysALanguageFile) {
  test::TempDir dir;
  const auto path = dir.path() / "Deutsch.lng";
  // The file holds single-byte characters, \xE4 being ä. The \xB6 marks enclose a text whose
  // trailing blank must survive, and are not part of it. STR2900 is one past the last number,
  // 2899, and must not add a line.
  test::write_file(path, "STR0017 = Ger\xE4t aktualisieren\r\nSTR0304 = \xB6Sprache : \xB6\r\nSTR2900 = x\r\n");
  const auto r = run_cli({"texts", "--file", path});
  ASSERT_EQ(r.exit_code, 0);
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 2900u);
  EXPECT_EQ(lines[17], "17\tGer\xC3\xA4t aktualisieren");  // UTF-8 on output
  EXPECT_EQ(lines[304], "304\tSprache : ");
  // A number the file does not mention keeps its English text.
  EXPECT_EQ(lines[16], "16\tOpen Configuration");
}

TEST(CliTexts, UnreadableFileFailsWithMessage) {
  test::TempDir dir;
  const auto missing = dir.path() / "missing.lng";
  const auto r = run_cli({"texts", "--file", missing});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("missing.lng"), std::string::npos) << r.out_and_err();
  EXPECT_EQ(r.out_and_err().find("0\tBegin"), std::string::npos);  // nothing printed to standard output

  // A path that exists but is a folder must fail too.
  const auto folder = run_cli({"texts", "--file", dir.path()});
  EXPECT_EQ(folder.exit_code, 1);
  EXPECT_TRUE(folder.out.empty());
}

}  // namespace
}  // namespace mosaicor
