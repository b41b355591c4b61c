#pragma once
#include <QDialog>

#include "gui/common/services.h"

class QLabel;
class QPushButton;

namespace mosaicor::gui {

class ClickLabel;

// "About...": its captions come from the text table at every showing, so the box follows
// the language chosen last.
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
  QLabel* Label6_;
  QLabel* Label3_;
  QLabel* Label8_;
  QPushButton* LbButton1_;
};

}  // namespace mosaicor::gui
