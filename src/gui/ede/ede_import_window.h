#pragma once
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/editors/cell_table.h"
#include "core/project/ede_reader.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mosaicor::gui {

class CellGrid;

// "Import BACnet EDE File": the objects of one EDE file, one grid row each, where the
// engineer picks what goes into the read table, the write table or both and enters the
// device's address. The BACnet access window sets EDE_File (or hands over the objects read
// from a device) and the BACnet type, runs the window modally and, on OK, appends the
// chosen variables to its tables.
//
// The window takes its texts once, at creation: a later change of language does not
// reach it.
class TFImportEDEFile : public QDialog {
  Q_OBJECT
 public:
  explicit TFImportEDEFile(QWidget* parent = nullptr);

  void Set_Lang();
  // Opening: reads EDE_File afresh and shows its variables; objects handed over with
  // set_objects are shown instead, once.
  void FormShow();
  void set_objects(EdeFile objects) { handed_over_ = std::move(objects); }
  // Rewrites the grid from the list: one row per variable.
  void Show_Data_in_Grid();
  void Cancel_EDE_List_Vars();
  void Btn_OKClick();
  void Btn_Select_AllClick();
  void Btn_Unselect_AllClick();

  std::string EDE_File;
  int App_BACnet_Type = 0;

  const std::vector<TBACnet_Var>& variables() const { return List_EDE_Var_; }
  // The device address typed in E_ID_IP, untrimmed; discovery fills in the device's.
  std::string device_address() const;
  void set_device_address(const std::string& address);
  CellGrid& grid() { return *ACG_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void mark_read_only_columns();
  bool check_box_allowed(int row, int col, bool checked);
  void swap_header_double_clicked(int col);

  std::vector<TBACnet_Var> List_EDE_Var_;
  std::optional<EdeFile> handed_over_;
  std::unique_ptr<CellTable> table_;  // what the grid shows

  QLabel* L_SW_Desc_;
  QLabel* LID_IP_;
  QLineEdit* E_ID_IP_;
  QCheckBox* CB_Modbus_Reg_Integrity_;
  CellGrid* ACG_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_Select_All_;
  QPushButton* Btn_Unselect_All_;
};

}  // namespace mosaicor::gui
