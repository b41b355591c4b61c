#pragma once
#include <QDialog>
#include <functional>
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
  // Where Browse... asks for a project folder (empty: none chosen); tests answer it.
  using FolderChooser = std::function<std::string(QWidget* parent, const std::string& start)>;
  void set_folder_chooser(FolderChooser chooser) { choose_folder_ = std::move(chooser); }

  std::vector<std::string> SL;  // the configuration names found
  std::string Name_Conf;        // the chosen name, or the path of a folder outside PROJECTS

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void Btn_BrowseClick();

  const Workspace& ws_;
  QLabel* L_SW_Desc_;
  QLabel* Label1_;
  QListWidget* ListBox1_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_Browse_;
  FolderChooser choose_folder_;
};

}  // namespace mosaicor::gui
