#pragma once
#include <string>

#include "core/editors/row_operations.h"
#include "core/app/workspace.h"
#include "core/editors/snmp_tables.h"
#include "gui/grid/table_dialog.h"

class QPushButton;

namespace mosaicor::gui {

class CellGrid;

// "Set SNMP Trap Access": the read and write tables of SNMP_Trap.xml on two tabs. The
// tables, their loading, numbering, row operations, validation and saving are the core's
// SnmpTables; this window shows them in two grids and runs those operations from its
// buttons.
class TFSNMP_Trap_Access : public TableDialog {
  Q_OBJECT
 public:
  // `copied_row` is the row buffer shared by the table windows (the main window's).
  TFSNMP_Trap_Access(Workspace& ws, CopiedRow& copied_row, QWidget* parent = nullptr);

  void Set_Lang() override;
  void FormShow() override;
  void Btn_CopyRowClick();
  void Btn_PasteRowClick();
  // Shows the window modally on the given table with its row (from 1) current.
  int Show_Row(SnmpTable which, int row);

  SnmpTables& tables() { return tables_; }
  CellGrid& grid(SnmpTable which) { return grid_of(which == SnmpTable::Read ? 0 : 1); }
  // The table of the tab in front.
  SnmpTable visible_table() const;

 protected:
  Status validate(CellPlace& where) override;
  int key_column(int tab) const override;
  std::string rows_past_end(CellPlace& where) const override;
  std::string own_side_rows(CellPlace& where) const override;
  // A tick of Enable renumbers the rows (the Index column).
  void check_box_changed(int tab, int col) override;
  Status save() override;
  std::string delete_question(int row) const override;

 private:
  void apply_table_options();

  Workspace& ws_;
  CopiedRow& copied_row_;
  SnmpTables tables_;
  // The row the next showing makes current (Show_Row); 0 for none.
  int pending_row_ = 0;

  QPushButton* Btn_CopyRow_;
  QPushButton* Btn_PasteRow_;
};

}  // namespace mosaicor::gui
