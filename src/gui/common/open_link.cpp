/*
 * Hands a link to the given opener and reports a failed attempt in an error box.
 */
#include "gui/common/open_link.h"

#include <QDir>
#include <QUrl>

#include "core/texts/own_texts.h"
#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"

namespace mosaicor::gui {

QString shown_address(const std::string& url) {
  const QUrl parsed(qstr(url));
  return parsed.isLocalFile() ? QDir::toNativeSeparators(parsed.toLocalFile()) : qstr(url);
}

void open_or_say(QWidget* parent, const UrlOpener& open, const std::string& url) {
  // An empty opener returns quietly here; calling an empty std::function would throw.
  if (!open || open(url)) return;
  message_boxes().error(parent, qtr(texts::own::kOpenFailed).arg(shown_address(url)));
}

}  // namespace mosaicor::gui
