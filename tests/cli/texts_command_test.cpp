#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/test_support.h"
#include "texts/english_texts.h"

namespace mosaicor {
namespace {

struct CliRun {
  int status = -1;
  std::string out;
};

// Runs mosaicor-cli with arguments (already quoted) and collects its standard output.
CliRun run_cli(const std::string& args) {
  const std::string command = std::string("\"") + MOSAICOR_BIN_DIR "/mosaicor-cli\" " + args;
  CliRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CliTexts, PrintsTheBuiltInTable) {
  const CliRun r = run_cli("texts");
  ASSERT_EQ(r.status, 0);
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 2900u);
  for (int i = 0; i < 2900; ++i)
    ASSERT_EQ(lines[i], std::to_string(i) + "\t" + std::string(texts::built_in_english(i)));
  EXPECT_EQ(lines[306], "306\t / ");
}

TEST(CliTexts, OverlaysALanguageFile) {
  test::TempDir dir;
  const auto path = dir.path() / "Deutsch.lng";
  test::write_file(path, "STR0017 = Ger\xE4t aktualisieren\r\nSTR0304 = \xB6Sprache : \xB6\r\nSTR2900 = x\r\n");
  const CliRun r = run_cli("texts --file \"" + path.string() + "\"");
  ASSERT_EQ(r.status, 0);
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 2900u);
  EXPECT_EQ(lines[17], "17\tGer\xC3\xA4t aktualisieren");  // UTF-8 on output
  EXPECT_EQ(lines[304], "304\tSprache : ");
  EXPECT_EQ(lines[16], "16\tOpen Configuration");
}

TEST(CliTexts, UnreadableFileFailsWithMessage) {
  test::TempDir dir;
  const std::string missing = (dir.path() / "missing.lng").string();
  const CliRun r = run_cli("texts --file \"" + missing + "\" 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("missing.lng"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("0\tBegin"), std::string::npos);  // nothing printed to standard output

  const CliRun folder = run_cli("texts --file \"" + dir.str() + "\" 2>/dev/null");
  EXPECT_EQ(folder.status, 1);
  EXPECT_TRUE(folder.out.empty());
}

}  // namespace
}  // namespace mosaicor
