#pragma once
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace mosaicor::gui {

// A window that opens with the given client area (at most the screen's) and may be resized
// (not below that size) and maximised; place its controls with EdgeAnchors.
void make_resizable_window(QWidget* window, int client_width, int client_height);

// Keeps controls at their distances from the window's edges when it is resized: a control
// anchored to the left and the right edge grows with the width, one anchored to the right
// edge alone moves with it (likewise top and bottom). Controls are placed for the window's
// designed size; its size now may differ.
class EdgeAnchors : public QObject {
 public:
  EdgeAnchors(QWidget* window, QSize designed);
  // `control` stands at its place for the designed size; anchoring it again replaces that.
  void anchor(QWidget* control, Qt::Edges edges);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* control;
    Qt::Edges edges;
    QRect placed;  // geometry for the designed size
  };
  void apply(const Anchored& a) const;
  QWidget* window_;
  QSize designed_;
  std::vector<Anchored> anchored_;
};

}  // namespace mosaicor::gui
