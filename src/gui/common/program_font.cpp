#include "gui/common/program_font.h"

#include <QApplication>

namespace mosaicor::gui {

QFont program_font() {
  QFont font(QStringLiteral("Verdana"));
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void apply_program_font() { QApplication::setFont(program_font()); }

}  // namespace mosaicor::gui
