/*
 * Builds two SNMP dialogs in code: one collects the connect options, the other shows the outcome
 * as read-only text. The widgets themselves hold the choices: options() reads them afresh on each
 * call, and accept() puts that reading through the checks before OK may close the dialog. Callers
 * should read options() after acceptance, because only accept() reports a heartbeat list that does
 * not parse. Both dialogs get their button row from one helper.
 */
#include "gui/connect/connect_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {
namespace {

using namespace texts::own;

// The box is editable, so its two entries are suggestions and other text can be typed. The words
// stay untranslated because options() hands the text on as the community itself.
QComboBox* community_box(QWidget* parent, const char* name, const char* first) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  box->addItems({QStringLiteral("Public"), QStringLiteral("Private")});
  box->setCurrentText(QString::fromLatin1(first));
  return box;
}

// A cancel_text of 0 leaves the Cancel button out. QDialog::accept is virtual, so OK in
// TFConnectSNMP runs its override with the checks, while in TFConnectSummary it simply closes.
QDialogButtonBox* buttons(QDialog* dialog, int ok_text, int cancel_text) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(qtr(ok_text), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("Btn_OK"));
  ok->setDefault(true);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  if (cancel_text > 0) {
    QPushButton* cancel = box->addButton(qtr(cancel_text), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  }
  return box;
}

}  // namespace

TFConnectSNMP::TFConnectSNMP(int read_rows, int write_rows, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFConnectSNMP"));
  setWindowTitle(qtr(kConnectTitle));
  auto* form = new QFormLayout;
  CB_Scale_ = new QComboBox(this);
  CB_Scale_->setObjectName(QStringLiteral("CB_Scale"));
  // options() casts the chosen index to Connect_Scale, so these entries must stay in the order of
  // that enum's values; one inserted in between would shift those after it.
  CB_Scale_->addItems({qtr(kConnectScaleNone), qtr(kConnectScale10), qtr(kConnectScale100)});
  CB_Read_Community_ = community_box(this, "CB_Read_Community", "Public");
  CB_Write_Community_ = community_box(this, "CB_Write_Community", "Private");
  E_Traps_To_ = new QLineEdit(this);
  E_Traps_To_->setObjectName(QStringLiteral("E_Traps_To"));
  E_Traps_To_->setMaxLength(15);
  form->addRow(qtr(kConnectScale), CB_Scale_);
  form->addRow(qtr(kConnectReadCommunity), CB_Read_Community_);
  form->addRow(qtr(kConnectWriteCommunity), CB_Write_Community_);
  form->addRow(qtr(kConnectTrapsTo), E_Traps_To_);
  E_Heartbeat_ = new QLineEdit(this);
  E_Heartbeat_->setObjectName(QStringLiteral("E_Heartbeat"));
  form->addRow(qtr(kConnectHeartbeatRows), E_Heartbeat_);

  auto* rows = new QLabel(qtr(kConnectRowsChosen).arg(read_rows).arg(write_rows), this);
  rows->setObjectName(QStringLiteral("L_Rows"));
  auto* note = new QLabel(qtr(kConnectSavesTables), this);
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rows);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(buttons(this, kConnectOk, kConnectCancel));
  setMinimumWidth(440);
}

Connect_Options TFConnectSNMP::options() const {
  Connect_Options o;
  o.scale = static_cast<Connect_Scale>(CB_Scale_->currentIndex());
  o.read_community = CB_Read_Community_->currentText().trimmed().toStdString();
  o.write_community = CB_Write_Community_->currentText().trimmed().toStdString();
  o.traps_to = E_Traps_To_->text().trimmed().toStdString();
  (void)parse_heartbeat_rows(E_Heartbeat_->text().toStdString(), o);  // accept() refuses a wrong list
  return o;
}

// An error leaves the dialog open with what was typed. One message is shown at a time: the
// heartbeat list is judged only once the other options pass.
void TFConnectSNMP::accept() {
  Connect_Options o = options();
  Status s = check_connect_options(o);
  // options() has parsed this list already but dropped the status; it is parsed again to get the
  // reason for a refusal.
  if (s) s = parse_heartbeat_rows(E_Heartbeat_->text().toStdString(), o);
  if (!s) {
    message_boxes().error(this, qstr(s.error()));
    return;
  }
  QDialog::accept();
}

TFConnectSummary::TFConnectSummary(const Connect_Outcome& outcome, const std::vector<Heartbeat_Row>& heartbeats,
                                   QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TFConnectSummary"));
  setWindowTitle(qtr(kConnectSummaryTitle));
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("M_Summary"));
  text->setReadOnly(true);
  text->setPlainText(qstr(connect_summary(outcome) + heartbeat_summary(heartbeats)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons(this, kConnectClose, 0));
  resize(520, 300);
}

}  // namespace mosaicor::gui
