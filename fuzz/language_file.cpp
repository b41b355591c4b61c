// Language files come from translators: any bytes must load into the text table, and every
// entry read must name an index of the table.
#include "fuzz/fuzz_support.h"
#include "core/texts/english_texts.h"
#include "core/texts/language_file.h"
#include "core/texts/text_table.h"

using namespace mosaicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("input.lng", fuzz::as_text(data, size));
  const auto entries = texts::read_language_file(path);
  FUZZ_CHECK(entries.ok());
  for (const texts::LanguageEntry& e : *entries) FUZZ_CHECK(e.index >= 0 && e.index < texts::kTextCount);

  texts::TextTable table;
  FUZZ_CHECK(table.Load_Language_File(path));
  FUZZ_CHECK(table.size() == texts::kTextCount);
  return 0;
}
