/*
 * Turns a left-button release inside the label into clicked(); a release after dragging off it
 * does not count.
 */
#include "gui/common/click_label.h"

#include <QMouseEvent>

namespace mosaicor::gui {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QLabel::mouseReleaseEvent(event);
}

}  // namespace mosaicor::gui
