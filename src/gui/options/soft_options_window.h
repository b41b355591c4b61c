/*
 * Declares the options dialog, which keeps its page and language choice in public state and refers
 * to the workspace that OK updates.
 */
#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "gui/common/localized_window.h"
#include "gui/common/services.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mosaicor::gui {

class ClickLabel;

// "Software Options": language, connection (version check) and table settings.
class TFSoftOptions : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  // `change_language` is the main window's Change_Language.
  TFSoftOptions(Workspace& ws, Services services, std::function<void()> change_language, QWidget* parent = nullptr);

  void Set_Lang() override;
  void FormShow();
  // Takes a page number from 1 and draws it without changing Show_Page.
  void Update_Lang_Page(int Num_Page);
  void Btn_NextClick(bool next);
  void LangClick(int slot);  // slot 1 to 6
  void Update_CheckBox();
  void Btn_Check_UpdateClick();
  void Btn_OKClick();

  // Counted from 1; Btn_NextClick moves it and Create_Lang_List resets it.
  int Show_Page = 1;
  // File names with their ".lng" ending, in display order; slots are found by position.
  std::vector<std::string> SL_Languages;
  // The chosen name without the ending. It can differ from ws_.language until OK.
  std::string Language_In_Use;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void create_language_page(QWidget* page);
  void create_connection_page(QWidget* page);
  void create_settings_page(QWidget* page);
  void Create_Lang_List();
  void show_selected_language();
  void show_page_label(int page, int pages);

  // Held by reference, so the workspace must outlive this window.
  Workspace& ws_;
  Services services_;
  std::function<void()> change_language_;

  // The widgets belong to their Qt parents, which delete them.
  QLabel* L_SW_Desc_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
  QTabWidget* PC_Options_;
  QWidget* TS_Language_;
  QWidget* TS_Con_Options_;
  QWidget* TS_Soft_Settings_;
  QLabel* L_Sel_Lang_;
  QLabel* L_Page_Lang_;
  // Index k holds slot k + 1, here and in L_L_.
  std::array<ClickLabel*, 6> I_L_{};
  std::array<ClickLabel*, 6> L_L_{};
  QPushButton* Btn_Prev_;
  QPushButton* Btn_Next_;
  QCheckBox* CB_En_Con_;
  QCheckBox* CB_Update_;
  QPushButton* Btn_Check_Update_;
  QLabel* LL_Check_Update_;
  QCheckBox* CB_Soft_Set_Jump_Table_;
  QCheckBox* CB_DoubleClick_Auto_Size_;
};

}  // namespace mosaicor::gui
