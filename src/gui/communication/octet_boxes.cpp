/*
 * Watches the key presses of four edit boxes through one event filter and decides whether the box
 * may have them: true swallows the key, false lets it go on to other filters and the box. Typed
 * digits and pasted numbers are limited by length, with selected characters counted as free. Text
 * set from code does not pass through here.
 */
#include "gui/communication/octet_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace mosaicor::gui {

namespace {

constexpr int kOctetDigits = 3;

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

OctetBoxes::OctetBoxes(const std::array<QLineEdit*, 4>& boxes, QObject* parent) : QObject(parent), boxes_(boxes) {
  for (QLineEdit* box : boxes_) box->installEventFilter(this);
}

bool OctetBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* box = static_cast<QLineEdit*>(watched);
  if (key->matches(QKeySequence::Paste)) {
    static const QRegularExpression dotted(QStringLiteral("^\\s*(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch address = dotted.match(QApplication::clipboard()->text());
    if (box == boxes_[0] && address.hasMatch()) {
      for (int k = 0; k < 4; ++k) {
        boxes_[k]->setText(address.captured(k + 1));
        // setText raises only textChanged; textEdited is sent by hand, so that listeners to user
        // edits hear of the paste.
        emit boxes_[k]->textEdited(boxes_[k]->text());
      }
      return true;
    }
    // Anything else pastes only when it is a number short enough for the box.
    const QString text = QApplication::clipboard()->text().trimmed();
    // With "92" selected in "192", room is 3 - (3 - 2) = 2: "10" is pasted, "100" is not.
    const int room = kOctetDigits - static_cast<int>(box->text().size() - box->selectedText().size());
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return !(digits.match(text).hasMatch() && text.size() <= room);
  }
  const QString text = key->text();
  // Keys without printable text, such as the arrows and Backspace, must still reach the box.
  if (text.isEmpty() || !text.at(0).isPrint() || text == QLatin1String(".")) return false;
  if (!is_digit(text.at(0))) return true;
  // A fourth digit goes in only over a selection.
  return box->text().size() - box->selectedText().size() >= kOctetDigits;
}

void focus_and_select(QLineEdit* next) {
  next->setFocus(Qt::OtherFocusReason);
  next->selectAll();
}

}  // namespace mosaicor::gui
