#pragma once
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace mosaicor::gui {

// A window that opens with the given client area and may be resized (not below that size)
// and maximised; place its controls with EdgeAnchors.
void make_resizable_window(QWidget* window, int client_width, int client_height);

// Keeps controls at their distances from the window's edges when it is resized: a control
// anchored to the left and the right edge grows with the width, one anchored to the right
// edge alone moves with it (likewise top and bottom). Distances are taken when a control is
// anchored, from the window's size at that moment.
class EdgeAnchors : public QObject {
 public:
  explicit EdgeAnchors(QWidget* window);
  void anchor(QWidget* control, Qt::Edges edges);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* control;
    Qt::Edges edges;
    QRect placed;  // geometry at anchoring
    QSize window;  // the window's size then
  };
  void apply(const Anchored& a) const;
  QWidget* window_;
  std::vector<Anchored> anchored_;
};

}  // namespace mosaicor::gui
