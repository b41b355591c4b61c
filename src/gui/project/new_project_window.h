#pragma once
#include <QDialog>

#include "core/app/workspace.h"
#include "gui/common/localized_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mosaicor::gui {

// "Create New Configuration": a name, then a new empty project folder that becomes active.
class TFNew_Project : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  explicit TFNew_Project(Workspace& ws, QWidget* parent = nullptr);
  void Set_Lang() override;
  void Btn_OKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Workspace& ws_;
  QLabel* L_SW_Desc_;
  QLabel* Label1_;
  QLineEdit* E_New_Proj_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
};

}  // namespace mosaicor::gui
