#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "gui/common/localized_window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace mosaicor::gui {

// "Open Configuration": the list of the configurations in PROJECTS.
class TFOpenConf : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  explicit TFOpenConf(const Workspace& ws, QWidget* parent = nullptr);
  void Set_Lang() override;

  std::vector<std::string> SL;  // the configuration names found
  std::string Name_Conf;        // the chosen name

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  const Workspace& ws_;
  QLabel* L_SW_Desc_;
  QLabel* Label1_;
  QListWidget* ListBox1_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
};

}  // namespace mosaicor::gui
