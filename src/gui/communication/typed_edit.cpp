#include "gui/communication/typed_edit.h"

#include <algorithm>

namespace mosaicor::gui {

TypedEdit::TypedEdit(QWidget* parent, int typing_limit, bool lower_case)
    : QLineEdit(parent), typing_limit_(typing_limit), lower_case_(lower_case) {
  fit_limit();
  // textEdited comes from the user alone (typing, pasting, deleting), never from setText.
  connect(this, &QLineEdit::textEdited, this, &TypedEdit::after_edit);
}

void TypedEdit::show_text(const QString& text) {
  // QLineEdit cuts a text at its maximum length, so lift the limit to the text first.
  if (typing_limit_ > 0) setMaxLength(std::max(typing_limit_, static_cast<int>(text.size())));
  setText(text);
}

void TypedEdit::after_edit() {
  if (lower_case_) {
    const QString lower = text().toLower();
    if (lower != text()) {
      const int cursor = cursorPosition();
      setText(lower);
      setCursorPosition(cursor);
    }
  }
  fit_limit();
}

void TypedEdit::fit_limit() {
  if (typing_limit_ > 0) setMaxLength(std::max(typing_limit_, static_cast<int>(text().size())));
}

}  // namespace mosaicor::gui
