/*
 * Decides who answers the program's message boxes: Qt's own modal dialogs, or a replacement
 * installed through a plain pointer.
 */
#include "gui/message_box.h"

#include <QMessageBox>

namespace mosaicor::gui {
namespace {

class QtMessageBoxes : public MessageBoxes {
 public:
  void error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
  }
  void information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
  }
  bool question(QWidget* parent, const QString& text) override {
    // Only Yes gives true, so closing the box another way counts as a refusal.
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
};

// Not owned: whoever installs boxes must reset this before destroying them.
MessageBoxes* installed = nullptr;

}  // namespace

MessageBoxes& message_boxes() {
  static QtMessageBoxes real;
  return installed ? *installed : real;
}

void set_message_boxes(MessageBoxes* boxes) { installed = boxes; }

}  // namespace mosaicor::gui
