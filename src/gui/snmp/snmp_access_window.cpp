#include "gui/snmp/snmp_access_window.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <span>

#include "editors/snmp_validation.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/grid/cell_grid.h"
#include "gui/message_box.h"
#include "project/par_gen.h"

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

}  // namespace

TFSNMP_Trap_Access::TFSNMP_Trap_Access(Workspace& ws, CopiedRow& copied_row, QWidget* parent)
    : QDialog(parent), ws_(ws), copied_row_(copied_row) {
  setObjectName(QStringLiteral("TFSNMP_Trap_Access"));
  make_fixed_window(this, kClientWidth, kTableWindowHeight);
  L_SW_Desc_ = make_title_panel(this, kClientWidth).L_SW_Desc;

  PC_SNMP_ = new QTabWidget(this);
  PC_SNMP_->setObjectName(QStringLiteral("PC_SNMP"));
  PC_SNMP_->setGeometry(6, kTitlePanelHeight + 4, kClientWidth - 12, kTableButtonTop - kTitlePanelHeight - 10);
  TS_SNMP_Read_ = new QWidget;
  TS_SNMP_Read_->setObjectName(QStringLiteral("TS_SNMP_Read"));
  TS_SNMP_Write_ = new QWidget;
  TS_SNMP_Write_->setObjectName(QStringLiteral("TS_SNMP_Write"));
  PC_SNMP_->addTab(TS_SNMP_Read_, QString());
  PC_SNMP_->addTab(TS_SNMP_Write_, QString());
  set_widths(tables_.read, kReadWidths);
  set_widths(tables_.write, kWriteWidths);
  ACG_SNMP_Read_ = make_grid(TS_SNMP_Read_, "ACG_SNMP_Read", SnmpTable::Read);
  ACG_SNMP_Write_ = make_grid(TS_SNMP_Write_, "ACG_SNMP_Write", SnmpTable::Write);

  Btn_InsRow_ = place_button(this, "Btn_InsRow", 6, kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_DelRow_ = place_button(this, "Btn_DelRow", 6 + (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_CopyRow_ = place_button(this, "Btn_CopyRow", 6 + 2 * (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_PasteRow_ = place_button(this, "Btn_PasteRow", 6 + 3 * (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_OK_ = place_button(this, "Btn_OK", kClientWidth - 2 * (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_Cancel_ = place_button(this, "Btn_Cancel", kClientWidth - (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  connect(Btn_OK_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_InsRow_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_InsRowClick);
  connect(Btn_DelRow_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_DelRowClick);
  connect(Btn_CopyRow_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CopyRowClick);
  connect(Btn_PasteRow_, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_PasteRowClick);

  // The read tab is in front at creation only; later showings keep the tab last used.
  PC_SNMP_->setCurrentWidget(TS_SNMP_Read_);
  Hide_Columns(tables_, table_window_map_type(ws_.paths.par_gen));
  Set_Lang();
}

CellGrid* TFSNMP_Trap_Access::make_grid(QWidget* page, const char* name, SnmpTable which) {
  auto* grid = new CellGrid(page);
  grid->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(grid);
  grid->set_table(&tables_.table(which));
  connect(grid, &CellGrid::check_box_toggled, this, [this, which, grid](int, int col, bool) {
    snmp_check_box_clicked(tables_, which, col);
    grid->refresh();
  });
  return grid;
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
  PC_SNMP_->setTabText(0, qtr(2508));
  PC_SNMP_->setTabText(1, qtr(2509));
  mosaicor::Set_Lang(tables_);
  ACG_SNMP_Read_->refresh();
  ACG_SNMP_Write_->refresh();
}

void TFSNMP_Trap_Access::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFSNMP_Trap_Access::FormShow() {
  const Status loaded = Show_SNMP_Tables(tables_, table_window_map_type(ws_.paths.par_gen), ws_.paths.snmp_trap);
  show_tables();
  apply_table_options();
  if (pending_row_ > 0) {
    grid(visible_table()).set_current_cell(pending_row_, 1);
    pending_row_ = 0;
  }
  if (!loaded) message_boxes().error(this, qstr(loaded.error()));
}

int TFSNMP_Trap_Access::Show_Row(SnmpTable which, int row) {
  PC_SNMP_->setCurrentWidget(which == SnmpTable::Read ? TS_SNMP_Read_ : TS_SNMP_Write_);
  pending_row_ = row;
  return exec();
}

void TFSNMP_Trap_Access::show_tables() {
  for (CellGrid* grid : {ACG_SNMP_Read_, ACG_SNMP_Write_}) {
    grid->apply_hidden_columns();
    grid->apply_column_widths();
    grid->refresh();
    grid->set_current_cell(1, 1);
  }
}

void TFSNMP_Trap_Access::apply_table_options() {
  for (CellGrid* grid : {ACG_SNMP_Read_, ACG_SNMP_Write_}) {
    grid->set_jump_next_field(ws_.jump_next_field);
    grid->set_auto_size_columns(ws_.auto_size_columns);
  }
}

SnmpTable TFSNMP_Trap_Access::visible_table() const {
  return PC_SNMP_->currentWidget() == TS_SNMP_Write_ ? SnmpTable::Write : SnmpTable::Read;
}

void TFSNMP_Trap_Access::Btn_OKClick() {
  const Status valid = Controllo_dati(tables_);
  if (!valid) {
    message_boxes().error(this, qstr(valid.error()));
    return;
  }
  // A failed write leaves the old document and the window open with every entry.
  const Status saved = Save_SNMP_Tables(tables_, ws_.paths.snmp_trap);
  if (!saved) {
    message_boxes().error(this, qstr(saved.error()));
    return;
  }
  accept();
}

void TFSNMP_Trap_Access::Btn_InsRowClick() {
  CellGrid& g = grid(visible_table());
  Insert_Row(g.table(), g.current_data_row());
  g.refresh();
}

void TFSNMP_Trap_Access::Btn_DelRowClick() {
  CellGrid& g = grid(visible_table());
  const int row = g.current_data_row();
  if (!message_boxes().question(this, qstr(snmp_delete_row_question(row)))) return;
  Delete_Row(g.table(), row);
  g.refresh();
}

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
  g.refresh();
}

}  // namespace mosaicor::gui
