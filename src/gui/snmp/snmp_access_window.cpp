#include "gui/snmp/snmp_access_window.h"

#include <QLabel>
#include <QPushButton>
#include <span>

#include "core/editors/snmp_validation.h"
#include "core/editors/table_maps.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/grid/cell_grid.h"
#include "gui/common/message_box.h"
#include "core/project/par_gen.h"

namespace mosaicor::gui {

namespace {

constexpr int kClientWidth = 1256;

// Widths of the data columns 1.. wide enough for their headers and items. Mnemonic's
// width follows the map type (Hide_Columns), so its entry here is only the first one.
constexpr int kReadWidths[] = {52, 110, 66, 74, 64, 66, 72, 66, 66, 104, 110, 108, 96, 130};
constexpr int kWriteWidths[] = {52, 110, 66, 66, 66, 104, 110, 96, 500};

void set_widths(CellTable& table, std::span<const int> widths) {
  for (int c = 1; c < table.column_count(); ++c) table.column(c).width = widths[static_cast<std::size_t>(c - 1)];
}

const TableDialog::Names kNames{
    "TFSNMP_Trap_Access", "PC_SNMP", {"TS_SNMP_Read", "TS_SNMP_Write"}, {"ACG_SNMP_Read", "ACG_SNMP_Write"}};

}  // namespace

TFSNMP_Trap_Access::TFSNMP_Trap_Access(Workspace& ws, CopiedRow& copied_row, QWidget* parent)
    : TableDialog(kNames, kClientWidth, parent), ws_(ws), copied_row_(copied_row) {
  set_widths(tables_.read, kReadWidths);
  set_widths(tables_.write, kWriteWidths);
  set_tables(tables_.read, tables_.write);
  keep_place_in(ws_.window_places);

  Btn_CopyRow_ = add_row_button("Btn_CopyRow");
  Btn_PasteRow_ = add_row_button("Btn_PasteRow");
  connect(Btn_CopyRow_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CopyRowClick);
  connect(Btn_PasteRow_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_PasteRowClick);

  // The read tab is in front at creation only; later showings keep the tab last used.
  set_current_tab(0);
  Hide_Columns(tables_, table_window_map_type(ws_.paths.par_gen));
  Set_Lang();
}

void TFSNMP_Trap_Access::Set_Lang() {
  setWindowTitle(qtr(2500));
  L_SW_Desc_->setText(qtr(2501));
  fit_label(L_SW_Desc_);
  const std::pair<QPushButton*, int> buttons[] = {{Btn_OK_, 2502},     {Btn_Cancel_, 2503},  {Btn_DelRow_, 2504},
                                                  {Btn_InsRow_, 2505}, {Btn_CopyRow_, 2506}, {Btn_PasteRow_, 2507}};
  for (const auto& [button, text] : buttons) {
    button->setText(qtr(text));
    button->setToolTip(qtr(text + 8));  // hints 2510 to 2515 follow the captions
  }
  tabs()->setTabText(0, qtr(2508));
  tabs()->setTabText(1, qtr(2509));
  mosaicor::Set_Lang(tables_);
  grid(SnmpTable::Read).refresh();
  grid(SnmpTable::Write).refresh();
}

void TFSNMP_Trap_Access::FormShow() {
  const Status loaded = Show_SNMP_Tables(tables_, ws_.paths.par_gen, ws_.paths.snmp_trap);
  show_tables();
  apply_table_options();
  if (pending_row_ > 0) {
    grid(visible_table()).set_current_cell(pending_row_, 1);
    pending_row_ = 0;
  }
  if (!loaded) message_boxes().error(this, qstr(loaded.error()));
}

int TFSNMP_Trap_Access::Show_Row(SnmpTable which, int row) {
  set_current_tab(which == SnmpTable::Read ? 0 : 1);
  pending_row_ = row;
  return exec();
}

void TFSNMP_Trap_Access::apply_table_options() {
  for (SnmpTable which : {SnmpTable::Read, SnmpTable::Write}) {
    grid(which).set_jump_next_field(ws_.jump_next_field);
    grid(which).set_auto_size_columns(ws_.auto_size_columns);
  }
}

SnmpTable TFSNMP_Trap_Access::visible_table() const {
  return current_tab() == 1 ? SnmpTable::Write : SnmpTable::Read;
}

Status TFSNMP_Trap_Access::validate(CellPlace& where) { return Controllo_dati(tables_, &where); }

int TFSNMP_Trap_Access::key_column(int) const { return snmp_read_col::Community_Name; }

void TFSNMP_Trap_Access::check_box_changed(int tab, int col) {
  const SnmpTable which = tab == 0 ? SnmpTable::Read : SnmpTable::Write;
  snmp_check_box_clicked(tables_, which, col);
  grid(which).refresh();
}

std::string TFSNMP_Trap_Access::own_side_rows(CellPlace& where) const {
  return own_side_rows_of(snmp_tables_map(tables_), where, snmp_read_col::Position, snmp_write_col::Position);
}

std::string TFSNMP_Trap_Access::rows_past_end(CellPlace& where) const {
  return rows_past_end_of(snmp_tables_map(tables_), where, snmp_read_col::Position, snmp_write_col::Position);
}

Status TFSNMP_Trap_Access::save() { return Save_SNMP_Tables(tables_, ws_.paths.snmp_trap); }

std::string TFSNMP_Trap_Access::delete_question(int row) const { return snmp_delete_row_question(row); }

void TFSNMP_Trap_Access::Btn_CopyRowClick() {
  const SnmpTable which = visible_table();
  snmp_copy_row(tables_, which, grid(which).current_data_row(), copied_row_);
}

void TFSNMP_Trap_Access::Btn_PasteRowClick() {
  const SnmpTable which = visible_table();
  CellGrid& g = grid(which);
  const PasteOutcome outcome = snmp_paste_row(tables_, which, g.current_data_row(), copied_row_,
                                              [this] { return message_boxes().question(this, qtr(2400)); });
  if (const int error = paste_error_text(outcome)) message_boxes().error(this, qtr(error));
  if (outcome == PasteOutcome::Pasted) mark_changed();
  g.refresh();
}

}  // namespace mosaicor::gui
