/*
 * Lists the variables of an EDE file in a grid, where the engineer ticks what to import and enters
 * the device's address. List_EDE_Var_ is the master copy: a tick is stored there through the
 * grid's veto before the cell changes, while the swap and select commands change the list and have
 * the table rebuilt from it. The constructor shows an empty table; FormShow loads the variables at
 * opening, so the file name or the handed-over objects must be set before the window is shown.
 */
#include "gui/ede/ede_import_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/editors/ede_import.h"
#include "gui/common/edge_anchors.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/ede/ede_variable_table.h"
#include "gui/grid/cell_grid.h"
#include "gui/common/message_box.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

namespace {

constexpr int kClientWidth = 880;
constexpr int kAddressTop = kTitlePanelHeight + 8;
// The address field is 24 high, so the 30 leaves a gap of 6 above the grid.
constexpr int kGridTop = kAddressTop + 30;

}  // namespace

TFImportEDEFile::TFImportEDEFile(QWidget* parent)
    : QDialog(parent), table_(std::make_unique<CellTable>(make_ede_variable_table({}))) {
  setObjectName(QStringLiteral("TFImportEDEFile"));
  make_resizable_window(this, kClientWidth, kTableWindowHeight);
  L_SW_Desc_ = make_title_panel(this, kClientWidth).L_SW_Desc;

  LID_IP_ = place_label(this, "LID_IP", 8, kAddressTop + 4);
  E_ID_IP_ = new QLineEdit(this);
  E_ID_IP_->setObjectName(QStringLiteral("E_ID_IP"));
  CB_Modbus_Reg_Integrity_ = new QCheckBox(this);
  CB_Modbus_Reg_Integrity_->setObjectName(QStringLiteral("CB_Modbus_Reg_Integrity"));
  CB_Modbus_Reg_Integrity_->hide();  // belongs to a sibling gateway's import

  ACG_ = new CellGrid(this);
  ACG_->setObjectName(QStringLiteral("ACG"));
  ACG_->setGeometry(6, kGridTop, kClientWidth - 12, kTableButtonTop - kGridTop - 6);
  ACG_->set_table(table_.get());
  mark_read_only_columns();
  // The veto is also the way a tick reaches List_EDE_Var_; without it the grid would change and
  // the list returned to the caller would not.
  ACG_->set_check_box_veto([this](int row, int col, bool checked) { return check_box_allowed(row, col, checked); });
  connect(ACG_, &CellGrid::header_double_clicked, this, &TFImportEDEFile::swap_header_double_clicked);

  Btn_Select_All_ = place_button(this, "Btn_Select_All", 6, kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_Unselect_All_ = place_button(this, "Btn_Unselect_All", 12 + kDialogButtonWidth, kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_OK_ = place_button(this, "Btn_OK", kClientWidth - 2 * (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_Cancel_ = place_button(this, "Btn_Cancel", kClientWidth - (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  connect(Btn_Select_All_, &QPushButton::clicked, this, &TFImportEDEFile::Btn_Select_AllClick);
  connect(Btn_Unselect_All_, &QPushButton::clicked, this, &TFImportEDEFile::Btn_Unselect_AllClick);
  connect(Btn_OK_, &QPushButton::clicked, this, &TFImportEDEFile::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Resized or maximised, the grid takes the room; the buttons keep to their corners.
  auto* anchors = new EdgeAnchors(this, QSize(kClientWidth, kTableWindowHeight));
  anchors->anchor(L_SW_Desc_->parentWidget(), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  anchors->anchor(ACG_, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  for (QPushButton* button : {Btn_Select_All_, Btn_Unselect_All_}) anchors->anchor(button, Qt::LeftEdge | Qt::BottomEdge);
  for (QPushButton* button : {Btn_OK_, Btn_Cancel_}) anchors->anchor(button, Qt::RightEdge | Qt::BottomEdge);
  // Comes last because it writes to the labels and buttons made above.
  Set_Lang();
}

void TFImportEDEFile::Set_Lang() {
  setWindowTitle(qtr(700));
  L_SW_Desc_->setText(qtr(701));
  fit_label(L_SW_Desc_);
  LID_IP_->setText(qtr(715));
  fit_label(LID_IP_);
  // The field starts 8 to the right of the fitted label, so the label's text and size must be set
  // first.
  E_ID_IP_->setGeometry(LID_IP_->x() + LID_IP_->width() + 8, kAddressTop, 160, 24);
  CB_Modbus_Reg_Integrity_->setText(qtr(720));
  Btn_OK_->setText(qtr(702));
  Btn_Cancel_->setText(qtr(703));
  Btn_Select_All_->setText(qtr(718));
  Btn_Unselect_All_->setText(qtr(719));
}

// A spontaneous show comes from the window system, for example after minimising; loading again
// then would throw away the ticks made so far.
void TFImportEDEFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFImportEDEFile::FormShow() {
  E_ID_IP_->setFocus();
  Cancel_EDE_List_Vars();
  // Handed-over objects take precedence over EDE_File. Moving out of the optional leaves it set,
  // so the reset below is what makes the next opening read the file.
  Result<EdeFile> file = handed_over_ ? Result<EdeFile>(std::move(*handed_over_)) : Load_EDE_File(EDE_File);
  handed_over_.reset();
  if (file) {
    List_EDE_Var_ = std::move(file->variables);
  }
  // Runs after a failed load too, so that the grid is empty behind the error message instead of
  // showing the variables of an earlier opening.
  Show_Data_in_Grid();
  if (!file) {
    message_boxes().error(this, qstr(file.error()));
    return;
  }
  if (file->objects_left_out > 0)
    message_boxes().information(this, qstr(texts::tr_filled(texts::own::kEdeObjectsLeftOut,
                                                             {std::to_string(List_EDE_Var_.size()),
                                                              std::to_string(file->objects_left_out)})));
  if (file->windows_1252_but_utf8) message_boxes().information(this, qtr(texts::own::kEdeReadAsWindows1252));
}

void TFImportEDEFile::Cancel_EDE_List_Vars() { List_EDE_Var_.clear(); }

void TFImportEDEFile::Show_Data_in_Grid() {
  auto shown = std::make_unique<CellTable>(make_ede_variable_table(List_EDE_Var_));
  // An empty list still gets one row, so going from no variable to one also takes this path.
  if (shown->row_count() == table_->row_count()) {
    // Same rows (a flag changed): new texts in place, the cursor stays where it is.
    *table_ = std::move(*shown);
    // The assignment keeps the table at the address the grid already holds, so a repaint is
    // enough.
    ACG_->refresh();
    return;
  }
  // The grid moves to the new table before the old one goes.
  ACG_->set_table(shown.get());
  table_ = std::move(shown);
  mark_read_only_columns();
}

void TFImportEDEFile::mark_read_only_columns() {
  // What the file says is shown, not edited; Commandable is a box the engineer cannot tick.
  for (int col = ede_col::Name; col <= ede_col::Commandable; ++col) ACG_->set_read_only_column(col, true);
}

// Rows count from 1: with three variables, row 3 is the last one allowed. Returning false makes
// the grid redraw the box as it was.
bool TFImportEDEFile::check_box_allowed(int row, int col, bool checked) {
  if (row > static_cast<int>(List_EDE_Var_.size())) return false;  // the empty row of an empty list
  const Status stored = set_variable_check(List_EDE_Var_, row, col, checked);
  if (!stored) message_boxes().error(this, qstr(stored.error()));
  return stored.ok();
}

// Flips the double-clicked swap column in the list; double clicks on other headers do nothing
// here. The row count is unchanged, so the cursor keeps its place.
void TFImportEDEFile::swap_header_double_clicked(int col) {
  if (col != ede_col::ReadSwap && col != ede_col::WriteSwap) return;
  toggle_swap(List_EDE_Var_, col);
  Show_Data_in_Grid();
}

void TFImportEDEFile::Btn_Select_AllClick() {
  set_all_imports(List_EDE_Var_, true);
  Show_Data_in_Grid();
}

void TFImportEDEFile::Btn_Unselect_AllClick() {
  set_all_imports(List_EDE_Var_, false);
  Show_Data_in_Grid();
}

std::string TFImportEDEFile::device_address() const { return to_std(E_ID_IP_->text()); }

void TFImportEDEFile::set_device_address(const std::string& address) { E_ID_IP_->setText(qstr(address)); }

// The address is checked as typed, without trimming, against the BACnet type the caller set. A
// refusal keeps the window open with the ticks intact.
void TFImportEDEFile::Btn_OKClick() {
  const Status valid = check_import_address(device_address(), App_BACnet_Type);
  if (!valid) {
    message_boxes().error(this, qstr(valid.error()));
    return;
  }
  accept();
}

}  // namespace mosaicor::gui
