#include "gui/common/edge_anchors.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "gui/common/window_layout.h"

namespace mosaicor::gui {

void make_resizable_window(QWidget* window, int client_width, int client_height) {
  window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint);
  // On a screen narrower or lower than the designed size the window opens as large as the
  // screen allows, so both its edges, and the buttons at them, stay in sight.
  QSize size(client_width, client_height);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size());
  window->setMinimumSize(size);
  window->resize(size);
  center_on_screen(window);
}

EdgeAnchors::EdgeAnchors(QWidget* window, QSize designed) : QObject(window), window_(window), designed_(designed) {
  window->installEventFilter(this);
}

void EdgeAnchors::anchor(QWidget* control, Qt::Edges edges) {
  // Anchoring a control again replaces its place (a window may narrow a control it shares).
  std::erase_if(anchored_, [control](const Anchored& a) { return a.control == control; });
  anchored_.push_back({control, edges, control->geometry()});
  apply(anchored_.back());
}

void EdgeAnchors::apply(const Anchored& a) const {
  const int dx = window_->width() - designed_.width();
  const int dy = window_->height() - designed_.height();
  QRect r = a.placed;
  if (a.edges & Qt::RightEdge) {
    if (a.edges & Qt::LeftEdge) r.setWidth(r.width() + dx);
    else r.translate(dx, 0);
  }
  if (a.edges & Qt::BottomEdge) {
    if (a.edges & Qt::TopEdge) r.setHeight(r.height() + dy);
    else r.translate(0, dy);
  }
  a.control->setGeometry(r);
}

bool EdgeAnchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize)
    for (const Anchored& a : anchored_) apply(a);
  return QObject::eventFilter(watched, event);
}

}  // namespace mosaicor::gui
