#pragma once
#include <QColor>
#include <QWidget>
#include <array>

#include "core/mapping/byte_map_legend.h"

namespace mosaicor::gui {

// The colour of each kind of byte on the map.
QColor cover_colour(ByteCover cover);

// The 1,024 bytes of the shared array as 32 rows of 32 cells, painted in one widget: each
// cell in the colour of what covers its byte, a corner mark where rows cover only some of
// its bits, a tooltip with the byte's rows, and an outline round the bytes of a finding.
class ByteGridWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = kMapColumns;
  static constexpr int kCell = 17;          // cell pitch in pixels
  static constexpr int kRowHeaderWidth = 38;
  static constexpr int kColumnHeaderHeight = 16;

  explicit ByteGridWidget(QWidget* parent = nullptr);

  // The map to show; it must outlive the widget or the next set_map.
  void set_map(const ByteMap* map);
  // Outlines the bytes of these bits (none for an empty span).
  void set_highlight(BitSpan bits);

  QRect cell_rect(int byte) const;
  int byte_at(QPoint pos) const;  // -1 outside the cells
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const ByteMap* map_ = nullptr;
  std::array<ByteState, kSharedArrayBytes> states_{};
  BitSpan highlight_;
};

}  // namespace mosaicor::gui
