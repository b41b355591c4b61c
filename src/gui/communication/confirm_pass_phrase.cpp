/*
 * Asks for a pass phrase again in a masked modal dialog and compares it with the first entry. Only
 * an accepted, identical entry gives true.
 */
#include "gui/communication/confirm_pass_phrase.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/texts/own_texts.h"
#include "gui/common/message_box.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui {

bool confirm_pass_phrase(QWidget* parent, const QString& label, const QString& entered) {
  // On the stack, and parent of all its controls, so the entry can still be read after exec() and
  // is gone on return.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("TFConfirmPass"));
  dialog.setWindowTitle(qtr(texts::own::kConfirmPassTitle));
  auto* prompt = new QLabel(qtr(texts::own::kConfirmPassPrompt).arg(label), &dialog);
  auto* again = new QLineEdit(&dialog);
  again->setObjectName(QStringLiteral("E_Confirm_Pass"));
  again->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(&dialog);
  // Captions come from the text table, not from Qt's standard buttons, so they follow the
  // program's language; the roles drive accepted and rejected.
  QPushButton* ok = buttons->addButton(qtr(312), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("Btn_OK"));
  buttons->addButton(qtr(313), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Btn_Cancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(prompt);
  layout->addWidget(again);
  layout->addWidget(buttons);
  // Cancelling returns without a message; only a mismatch shows the error box.
  if (dialog.exec() != QDialog::Accepted) return false;
  // The comparison is exact, including case and spaces.
  if (again->text() == entered) return true;
  message_boxes().error(parent, qtr(texts::own::kPassPhrasesDoNotMatch).arg(label));
  return false;
}

}  // namespace mosaicor::gui
