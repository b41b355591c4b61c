#pragma once
#include <QDialog>

#include "gui/common/services.h"

class QLabel;

namespace mosaicor::gui {

class ClickLabel;

// "About...": fixed English texts (they take nothing from the text table).
class TFAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFAbout(Services services, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void Label4Click();

  Services services_;
  ClickLabel* Image2_;
  ClickLabel* Label4_;
  QLabel* Label2_;
  QLabel* Label9_;
  QLabel* Label10_;
  QLabel* Label12_;
};

}  // namespace mosaicor::gui
