#pragma once
#include <QString>
#include <string>

#include "core/texts/text_table.h"

namespace mosaicor::gui {

// A text of the table, fetched now (so it follows the language loaded last).
inline QString qtr(int index) { return QString::fromStdString(texts::tr(index)); }

inline QString qstr(const std::string& s) { return QString::fromStdString(s); }
inline std::string to_std(const QString& s) { return s.toStdString(); }

// A link label's caption: `text` linking to `url`.
QString link_html(const std::string& url, const QString& text);

}  // namespace mosaicor::gui
