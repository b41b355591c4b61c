#include "core/texts/language_file.h"

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/text_decoding.h"
#include "core/texts/english_texts.h"

namespace mosaicor::texts {
namespace {

// The pilcrow sign in UTF-8: translators use it to keep blanks at either end of a text.
constexpr std::string_view kPilcrow = "\xC2\xB6";
// Starts a translator's comment inside the value.
constexpr std::string_view kCommentMarker = "/#/";

}  // namespace

std::optional<LanguageEntry> parse_language_line(std::string_view line) {
  const std::string_view s = trim(line);
  if (s.substr(0, 3) != "STR") return std::nullopt;
  const std::size_t equals = s.find('=');
  if (equals == std::string_view::npos) return std::nullopt;

  // The index runs from after "STR" up to, not including, the one character just before
  // "=": entries are written "STRnnnn = text", so that character is the blank.
  if (equals < 4) return std::nullopt;
  const std::string_view index_text = trim_blanks(s.substr(3, equals - 4));
  const auto index = read_integer(index_text);
  if (!index || *index < 0 || *index >= kTextCount) return std::nullopt;

  std::string_view value = trim(s.substr(equals + 1));
  if (value.empty()) return std::nullopt;
  if (const std::size_t c = value.find(kCommentMarker); c != std::string_view::npos) {
    value = trim(value.substr(0, c));
    if (value.empty()) return std::nullopt;
  }
  if (value.substr(0, kPilcrow.size()) == kPilcrow) value.remove_prefix(kPilcrow.size());
  if (const std::size_t p = value.find(kPilcrow); p != std::string_view::npos) value = value.substr(0, p);
  return LanguageEntry{*index, std::string(value)};
}

std::vector<LanguageEntry> parse_language_text(std::string_view text) {
  std::vector<LanguageEntry> entries;
  for (const std::string_view line : split_lines(text))
    if (auto entry = parse_language_line(line)) entries.push_back(std::move(*entry));
  return entries;
}

Result<std::vector<LanguageEntry>> read_language_file(const std::string& path) {
  auto text = read_text_file(path, kLanguageFileLimit);
  if (!text) return Result<std::vector<LanguageEntry>>::failure(text);
  return parse_language_text(*text);
}

}  // namespace mosaicor::texts
