/*
 * Draws the plus or minus with QPainter at run time, so no image file is needed, and puts it on a
 * borderless tool button at a fixed place in the group.
 */
#include "gui/communication/collapse_button.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace mosaicor::gui {

namespace {

constexpr int kSize = 11;

QPixmap picture(bool expand) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QColor(0x80, 0x80, 0x80));
  // An outline of width 10 covers columns 0 to 10, the whole 11.
  p.drawRect(0, 0, kSize - 1, kSize - 1);
  p.setPen(Qt::black);
  p.drawLine(3, 5, 7, 5);
  if (expand) p.drawLine(5, 3, 5, 7);
  return pixmap;
}

}  // namespace

QToolButton* place_collapse_button(QWidget* group, const char* name, bool expand) {
  auto* button = new QToolButton(group);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(280, 10, kSize, kSize);
  button->setIcon(QIcon(picture(expand)));
  button->setIconSize(QSize(kSize, kSize));
  button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
  button->setCursor(Qt::PointingHandCursor);
  // A click leaves the focus in the field being edited.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace mosaicor::gui
