/*
 * Maps a language's name to a two-letter code and installs Qt's translator for it in place of the
 * one from the call before. Without a code or a translation file no translator stays installed.
 */
#include "gui/common/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <utility>

#include "core/common/strings.h"

namespace mosaicor::gui {

std::string language_code(const std::string& language) {
  // The names a language file is given, as its speakers write them (with and without
  // accents; upper_ascii leaves the accented letters as they are).
  static constexpr std::array<std::pair<const char*, const char*>, 14> kCodes{{
      {"DEUTSCH", "de"}, {"ENGLISH", "en"}, {"ITALIANO", "it"}, {"FRANCAIS", "fr"}, {"FRAN\xC3\xA7" "AIS", "fr"},
      {"ESPANOL", "es"}, {"ESPA\xC3\xB1OL", "es"}, {"NEDERLANDS", "nl"}, {"POLSKI", "pl"}, {"PORTUGUES", "pt"},
      {"PORTUGU\xC3\xAAS", "pt"}, {"CESTINA", "cs"}, {"SVENSKA", "sv"}, {"DANSK", "da"},
  }};
  // Both sides pass through upper_ascii, so "Français" becomes "FRANçAIS" and matches the entry
  // that keeps the small ç.
  const std::string name = upper_ascii(trim(language));
  for (const auto& [known, code] : kCodes)
    if (name == upper_ascii(known)) return code;
  return {};
}

void load_qt_translations(const std::string& language) {
  // Static, so that the next call can remove and delete what this one installed; null while no
  // translator is installed.
  static QTranslator* translator = nullptr;
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  const std::string code = language_code(language);
  // Qt's built-in texts are English already, so there is nothing to load.
  if (code.empty() || code == "en") return;
  auto* loaded = new QTranslator;
  if (!loaded->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
}

}  // namespace mosaicor::gui
