/*
 * Shows the program's error, information and yes/no boxes through Qt's modal calls, or through a
 * replacement while one is installed. The choice is made on each message_boxes() call, so a kept
 * reference does not follow a later switch.
 */
#include "gui/common/message_box.h"

#include <QMessageBox>

#include "core/texts/own_texts.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui {
namespace {

// The boxes' titles follow the language loaded, as their texts do.
class QtMessageBoxes : public MessageBoxes {
 public:
  void error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, qtr(texts::own::kBoxTitleError), text, QMessageBox::Ok);
  }
  void information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, qtr(texts::own::kBoxTitleInformation), text, QMessageBox::Ok);
  }
  bool question(QWidget* parent, const QString& text) override {
    // Escape or closing the box counts as No.
    return QMessageBox::question(parent, qtr(texts::own::kBoxTitleConfirm), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
};

// Not owned: reset it to nullptr before the installed object is destroyed.
MessageBoxes* installed = nullptr;

}  // namespace

MessageBoxes& message_boxes() {
  static QtMessageBoxes real;
  return installed ? *installed : real;
}

void set_message_boxes(MessageBoxes* boxes) { installed = boxes; }

}  // namespace mosaicor::gui
