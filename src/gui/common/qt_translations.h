#pragma once
#include <string>

namespace mosaicor::gui {

// Qt's own texts (the standard buttons of message boxes, the file dialogs) in the language
// the program shows: Qt's translation for the language's code, where the system has it
// (Debian: qt6-translations-l10n). English, a language without a known code or without a
// translation on the system keeps Qt's English.
void load_qt_translations(const std::string& language);

// The two-letter code of a language as the language files name it ("Deutsch": "de"); empty
// when unknown.
std::string language_code(const std::string& language);

}  // namespace mosaicor::gui
