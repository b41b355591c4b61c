#pragma once
#include <QLabel>

namespace mosaicor::gui {

// A label (text or picture) that reports a left click.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace mosaicor::gui
