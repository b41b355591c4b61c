/*
 * Paints the shared byte array as a square grid and maps between bytes and pixels for drawing and
 * tooltips. set_map stores one state per byte, which paintEvent draws without asking the map
 * again, while tooltips read the map itself. After a change to the map's contents, set_map must be
 * called again to refresh the colours.
 */
#include "gui/mapping/byte_grid_widget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "gui/common/qt_text.h"
#include "core/mapping/byte_map_legend.h"
#include "core/mapping/byte_map_text.h"

namespace mosaicor::gui {

QColor cover_colour(ByteCover cover) { return QColor::fromRgb(cover_rgb(cover)); }

ByteGridWidget::ByteGridWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ByteGrid"));
  setMouseTracking(true);
  setFixedSize(sizeHint());
}

QSize ByteGridWidget::sizeHint() const {
  return {kRowHeaderWidth + kColumns * kCell + 1, kColumnHeaderHeight + kColumns * kCell + 1};
}

void ByteGridWidget::set_map(const ByteMap* map) {
  map_ = map;
  for (int b = 0; b < kSharedArrayBytes; ++b) states_[b] = map ? byte_state(*map, b) : ByteState{};
  // The old outline belongs to the previous map, so set_highlight has to come after set_map.
  highlight_ = {};
  update();
}

void ByteGridWidget::set_highlight(BitSpan bits) {
  highlight_ = bits;
  update();
}

// Byte 33 is in column 1 of row 1, so its cell starts at x = 38 + 17 = 55 and y = 16 + 17 = 33.
QRect ByteGridWidget::cell_rect(int byte) const {
  return {kRowHeaderWidth + byte % kColumns * kCell, kColumnHeaderHeight + byte / kColumns * kCell, kCell, kCell};
}

int ByteGridWidget::byte_at(QPoint pos) const {
  const int x = pos.x() - kRowHeaderWidth;
  const int y = pos.y() - kColumnHeaderHeight;
  // Negative offsets are refused before the division, which would round -5 / 17 to 0 and report a
  // header position as a cell.
  if (x < 0 || y < 0 || x >= kColumns * kCell || y >= kColumns * kCell) return -1;
  return y / kCell * kColumns + x / kCell;
}

void ByteGridWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont small = font();
  small.setPixelSize(9);
  p.setFont(small);
  p.setPen(QColor::fromRgb(kMapLabelRgb));
  for (int c = 0; c < kColumns; c += 4)
    p.drawText(QRect(kRowHeaderWidth + c * kCell, 0, kCell * 2, kColumnHeaderHeight - 2),
               Qt::AlignLeft | Qt::AlignBottom, QString::number(c));
  for (int r = 0; r < kColumns; ++r)
    p.drawText(QRect(0, kColumnHeaderHeight + r * kCell, kRowHeaderWidth - 5, kCell), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(r * kColumns));

  // The one-pixel gaps between the cells show this as grid lines.
  p.fillRect(QRect(kRowHeaderWidth - 1, kColumnHeaderHeight - 1, kColumns * kCell + 1, kColumns * kCell + 1),
             QColor::fromRgb(kMapGridLineRgb));
  for (int b = 0; b < kSharedArrayBytes; ++b) {
    const QRect cell = cell_rect(b).adjusted(0, 0, -1, -1);
    p.fillRect(cell, cover_colour(states_[b].cover));
    if (states_[b].partial) {
      // A white corner: rows cover only some bits of this byte.
      const QPoint corner = cell.topRight() + QPoint(1, 0);
      // QRect::topRight() lies on the last pixel inside the cell, hence the shift by one above;
      // the triangle's legs are 6 pixels long.
      const QPoint points[] = {corner, corner - QPoint(6, 0), corner + QPoint(0, 6)};
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPolygon(points, 3);
    }
  }
  if (!highlight_.empty()) {
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    // The span counts bits and its end is exclusive: bits 12 up to 17 outline bytes 12 / 8 = 1 to
    // 16 / 8 = 2.
    for (int b = highlight_.begin / 8; b <= (highlight_.end - 1) / 8; ++b) p.drawRect(cell_rect(b).adjusted(1, 1, -2, -2));
  }
}

bool ByteGridWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int byte = byte_at(help->pos());
    if (byte < 0 || !map_) {
      QToolTip::hideText();
      event->ignore();
    } else {
      // Passing the cell's rectangle makes Qt hide the tooltip once the mouse leaves that cell.
      QToolTip::showText(help->globalPos(), qstr(byte_tooltip(*map_, byte)), this, cell_rect(byte));
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace mosaicor::gui
