#pragma once
#include <QObject>
#include <array>

class QLineEdit;

namespace mosaicor::gui {

// The four boxes of one dotted IPv4 address: each takes digits only, at most three
// (a text loaded from a document is shown as it is and can still be corrected), and a
// whole dotted address pasted into the first box is spread over the four. A "." is left
// to the window, which moves on to the next box.
class OctetBoxes : public QObject {
 public:
  OctetBoxes(const std::array<QLineEdit*, 4>& boxes, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLineEdit*, 4> boxes_;
};

// Moves the focus to `next` with its text selected, so that typing replaces it.
void focus_and_select(QLineEdit* next);

}  // namespace mosaicor::gui
