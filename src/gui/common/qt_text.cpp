/*
 * Builds a link's HTML with the markup characters of address and caption escaped.
 */
#include "gui/common/qt_text.h"

namespace mosaicor::gui {

QString link_html(const std::string& url, const QString& text) {
  // One arg() call fills both places, so a "%2" within the address is not replaced.
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(qstr(url).toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace mosaicor::gui
