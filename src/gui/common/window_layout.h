#pragma once
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace mosaicor::gui {

// The windows are placed in pixels, as the program has always drawn them; these helpers
// create a control with its name (tests find controls by it) at its place.
QLabel* place_label(QWidget* parent, const char* name, int left, int top);
QPushButton* place_button(QWidget* parent, const char* name, int left, int top, int width, int height);

// Labels size themselves to their caption; call after a caption changes.
void fit_label(QLabel* label);

// A fixed-size window with the given client area, a close box and no maximise box.
void make_fixed_window(QWidget* window, int client_width, int client_height);
void center_on_screen(QWidget* window);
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

// Grey captions of the windows' headings (software code, step labels).
void make_grey(QLabel* label, bool bold, int pixel_size = 0);

// The title panel at the top of every dialog: software code and the window's description.
struct TitlePanel {
  QLabel* L_SW_Code;
  QLabel* L_SW_Desc;
};
inline constexpr int kTitlePanelHeight = 56;
TitlePanel make_title_panel(QWidget* window, int width);

}  // namespace mosaicor::gui
