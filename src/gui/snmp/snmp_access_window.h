#pragma once
#include <QDialog>

#include "app/row_operations.h"
#include "app/workspace.h"
#include "editors/snmp_tables.h"
#include "gui/common/localized_window.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mosaicor::gui {

class CellGrid;

// "Set SNMP Trap Access": the read and write tables of SNMP_Trap.xml on two tabs. The
// tables, their loading, numbering, row operations, validation and saving are the core's
// SnmpTables; this window shows them in two grids and runs those operations from its
// buttons.
class TFSNMP_Trap_Access : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  // `copied_row` is the row buffer shared by the table windows (the main window's).
  TFSNMP_Trap_Access(Workspace& ws, CopiedRow& copied_row, QWidget* parent = nullptr);

  void Set_Lang() override;
  void FormShow();
  void Btn_OKClick();
  void Btn_InsRowClick();
  void Btn_DelRowClick();
  void Btn_CopyRowClick();
  void Btn_PasteRowClick();
  // Shows the window modally on the given table with its row (from 1) current.
  int Show_Row(SnmpTable which, int row);

  SnmpTables& tables() { return tables_; }
  CellGrid& grid(SnmpTable which) { return which == SnmpTable::Read ? *ACG_SNMP_Read_ : *ACG_SNMP_Write_; }
  // The table of the tab in front.
  SnmpTable visible_table() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CellGrid* make_grid(QWidget* page, const char* name, SnmpTable which);
  void show_tables();
  void apply_table_options();

  Workspace& ws_;
  CopiedRow& copied_row_;
  SnmpTables tables_;
  // The row the next showing makes current (Show_Row); 0 for none.
  int pending_row_ = 0;

  QLabel* L_SW_Desc_;
  QTabWidget* PC_SNMP_;
  QWidget* TS_SNMP_Read_;
  QWidget* TS_SNMP_Write_;
  CellGrid* ACG_SNMP_Read_;
  CellGrid* ACG_SNMP_Write_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_DelRow_;
  QPushButton* Btn_InsRow_;
  QPushButton* Btn_CopyRow_;
  QPushButton* Btn_PasteRow_;
};

}  // namespace mosaicor::gui
