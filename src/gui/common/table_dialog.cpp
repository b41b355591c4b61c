/*
 * Runs a dialog with two tabs, each holding a grid over a CellTable, above a row of buttons. The
 * constructor builds the pages and buttons, set_tables puts the grids in, and show_tables prepares
 * them for display, so set_tables must come first. The row buttons act on the front grid, while OK
 * validates, asks, saves and then closes.
 */
#include "gui/common/table_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/row_operations.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/grid/cell_grid.h"
#include "gui/message_box.h"

namespace mosaicor::gui {

namespace {

constexpr int kClientHeight = 337;
// The buttons end at 302 + 28 = 330, which leaves 7 pixels to the window's lower edge.
constexpr int kButtonTop = 302;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;

}  // namespace

// The grid names are kept because the grids are not created until set_tables.
TableDialog::TableDialog(const Names& names, int client_width, QWidget* parent)
    : QDialog(parent), grid_names_{names.grids[0], names.grids[1]} {
  setObjectName(QString::fromLatin1(names.window));
  make_fixed_window(this, client_width, kClientHeight);
  L_SW_Desc_ = make_title_panel(this, client_width).L_SW_Desc;

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::fromLatin1(names.tabs));
  // With a title panel of 56 the tabs start at 60 and are 236 high, so they end at 296, 6 pixels
  // above the buttons.
  tabs_->setGeometry(6, kTitlePanelHeight + 4, client_width - 12, kButtonTop - kTitlePanelHeight - 10);
  for (int tab = 0; tab < 2; ++tab) {
    pages_[tab] = new QWidget;
    pages_[tab]->setObjectName(QString::fromLatin1(names.pages[tab]));
    tabs_->addTab(pages_[tab], QString());
  }

  Btn_InsRow_ = add_row_button("Btn_InsRow");
  Btn_DelRow_ = add_row_button("Btn_DelRow");
  // Counted from the right edge: at a client width of 600, OK starts at 368 and Cancel at 484,
  // ending 6 pixels before the edge.
  Btn_OK_ = place_button(this, "Btn_OK", client_width - 2 * (kButtonWidth + 6), kButtonTop, kButtonWidth, kButtonHeight);
  Btn_Cancel_ = place_button(this, "Btn_Cancel", client_width - (kButtonWidth + 6), kButtonTop, kButtonWidth, kButtonHeight);
  connect(Btn_OK_, &QPushButton::clicked, this, &TableDialog::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_InsRow_, &QPushButton::clicked, this, &TableDialog::Btn_InsRowClick);
  connect(Btn_DelRow_, &QPushButton::clicked, this, &TableDialog::Btn_DelRowClick);
}

QPushButton* TableDialog::add_row_button(const char* name) {
  // The counter places the buttons in call order, 116 pixels apart: 6, 122, 238.
  const int left = 6 + row_buttons_++ * (kButtonWidth + 6);
  return place_button(this, name, left, kButtonTop, kButtonWidth, kButtonHeight);
}

// Call it once per dialog: a page accepts only one layout.
void TableDialog::set_tables(CellTable& first, CellTable& second) {
  CellTable* tables[2] = {&first, &second};
  for (int tab = 0; tab < 2; ++tab) {
    auto* grid = new CellGrid(pages_[tab]);
    grid->setObjectName(QString::fromLatin1(grid_names_[tab]));
    auto* layout = new QVBoxLayout(pages_[tab]);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    grid->set_table(tables[tab]);
    grids_[tab] = grid;
  }
}

void TableDialog::show_tables() {
  for (CellGrid* grid : grids_) {
    grid->apply_hidden_columns();
    grid->apply_column_widths();
    grid->refresh();
    grid->set_current_cell(1, 1);
  }
}

int TableDialog::current_tab() const { return tabs_->currentWidget() == pages_[1] ? 1 : 0; }

void TableDialog::set_current_tab(int tab) { tabs_->setCurrentWidget(pages_[tab]); }

void TableDialog::Btn_OKClick() {
  const Status valid = validate();
  if (!valid) {
    message_boxes().error(this, qstr(valid.error()));
    return;
  }
  // An empty question means there is nothing to confirm and saving goes ahead; a No returns to the
  // window with nothing saved.
  if (const QString question = save_question(); !question.isEmpty() && !message_boxes().question(this, question))
    return;
  // A failed write leaves the old document and the window open with every entry.
  const Status saved = save();
  if (!saved) {
    message_boxes().error(this, qstr(saved.error()));
    return;
  }
  accept();
}

void TableDialog::Btn_InsRowClick() {
  CellGrid& grid = front_grid();
  Insert_Row(grid.table(), grid.current_data_row());
  grid.refresh();
}

void TableDialog::Btn_DelRowClick() {
  CellGrid& grid = front_grid();
  // Read once before the question, so the row asked about is the row deleted.
  const int row = grid.current_data_row();
  if (!message_boxes().question(this, qstr(delete_question(row)))) return;
  Delete_Row(grid.table(), row);
  grid.refresh();
}

}  // namespace mosaicor::gui
