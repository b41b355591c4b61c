#include "gui/common/program_font.h"

#include <QApplication>

namespace mosaicor::gui {

QFont program_font() {
  QFont font(QStringLiteral("Verdana"));
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void apply_program_font() {
  // Where Verdana is missing (Linux, Wine) a sans-serif of the same build stands in; left to
  // itself Wine's font mapper falls back to a serif face.
  QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma")});
  QApplication::setFont(program_font());
}

}  // namespace mosaicor::gui
