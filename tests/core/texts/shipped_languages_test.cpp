// The language files the program ships in LANGUAGE: each names every text the program
// shows and keeps the blanks the windows glue texts with; English.lng holds exactly the
// built-in texts (scripts/make-english-language-file.sh writes it), so that English can be
// chosen again on the language page.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/support/numbered.h"
#include "tests/support/test_support.h"
#include "core/texts/english_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::texts {
namespace {

struct Shipped {
  const char* file;
  int index;
  const char* text;  // one translation, with letters beyond ASCII
};

TEST(ShippedLanguages, TranslateEveryTextAndKeepItsBlanks) {
  const Shipped languages[] = {{"Italiano.lng", 2762, "La tabella \xC3\xA8 piena: l'ultima riga contiene dati. "
                                                      "Eliminare una riga prima di inserirne una nuova."},
                               {"Deutsch.lng", 17, "Ger\xC3\xA4t aktualisieren"},
                               {"English.lng", 17, "Update Device"}};
  for (const Shipped& language : languages) {
    SCOPED_TRACE(language.file);
    const auto path = mosaicor::test::data_path(std::string("../../languages/") + language.file);
    const std::string bytes = mosaicor::test::read_file(path);
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with its byte-order mark";

    std::set<int> named;
    const std::regex entry(R"(STR(\d{4}) = )");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), entry); it != std::sregex_iterator(); ++it)
      named.insert(std::stoi((*it)[1]));
    TextTable table;
    ASSERT_TRUE(table.Load_Language_File(path.string()));
    std::string missing;
    for (int i = 0; i < kTextCount; ++i) {
      const std::string_view english = built_in_english(i);
      if (english == " ") continue;
      if (!named.count(i)) {
        missing += test::numbered(" ", i);
        continue;
      }
      const std::string& text = table[i];
      if (std::string_view(language.file) == "English.lng") {
        EXPECT_EQ(text, english) << i << ": run scripts/make-english-language-file.sh";
        continue;
      }
      EXPECT_EQ(english.front() == ' ', text.front() == ' ') << i << " '" << text << "'";
      EXPECT_EQ(english.back() == ' ', text.back() == ' ') << i << " '" << text << "'";
    }
    EXPECT_TRUE(missing.empty()) << "not translated:" << missing;
    EXPECT_EQ(table[language.index], language.text);
  }
}

}  // namespace
}  // namespace mosaicor::texts
