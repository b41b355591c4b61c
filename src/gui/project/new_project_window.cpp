#include "gui/project/new_project_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/common/message_box.h"

namespace mosaicor::gui {

TFNew_Project::TFNew_Project(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setObjectName(QStringLiteral("TFNew_Project"));
  make_fixed_window(this, 331, 162);
  const TitlePanel title = make_title_panel(this, 331);
  L_SW_Desc_ = title.L_SW_Desc;
  Label1_ = place_label(this, "Label1", 16, 68);
  E_New_Proj_ = new QLineEdit(this);
  E_New_Proj_->setObjectName(QStringLiteral("E_New_Proj"));
  E_New_Proj_->setGeometry(16, 86, 299, 22);
  Btn_OK_ = place_button(this, "Btn_OK", 126, 124, 90, 28);
  Btn_Cancel_ = place_button(this, "Btn_Cancel", 225, 124, 90, 28);

  // Enter in the name box is the OK button (the buttons are not default buttons, so the
  // dialog does not press one on its own).
  connect(E_New_Proj_, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
  connect(Btn_OK_, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFNew_Project::Set_Lang() {
  setWindowTitle(qtr(100));
  L_SW_Desc_->setText(qtr(101));
  Label1_->setText(qtr(102));
  Btn_OK_->setText(qtr(103));
  Btn_Cancel_->setText(qtr(104));
  fit_label(L_SW_Desc_);
  fit_label(Label1_);
}

void TFNew_Project::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  E_New_Proj_->clear();
  E_New_Proj_->setFocus();
}

void TFNew_Project::Btn_OKClick() {
  // The name is taken exactly as typed: blanks at either end are refused, not trimmed.
  if (const Status created = create_project(ws_, to_std(E_New_Proj_->text())); !created) {
    message_boxes().error(this, qstr(created.error()));
    return;
  }
  accept();
}

}  // namespace mosaicor::gui
