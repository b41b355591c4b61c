#pragma once
#include <QString>

class QWidget;

namespace mosaicor::gui {

// Every message box of the program goes through this interface, so widget tests can
// answer them without a real dialog.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Modal error box with one OK button.
  virtual void error(QWidget* parent, const QString& text) = 0;
  // Modal information box with one OK button.
  virtual void information(QWidget* parent, const QString& text) = 0;
  // Modal confirmation box with Yes and No; true for Yes.
  virtual bool question(QWidget* parent, const QString& text) = 0;
};

// The boxes in use: real Qt message boxes unless a test installed its own.
MessageBoxes& message_boxes();
// Installs replacement boxes (nullptr restores the real ones). The caller keeps ownership.
void set_message_boxes(MessageBoxes* boxes);

}  // namespace mosaicor::gui
