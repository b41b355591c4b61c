#include "gui/grid/table_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/workspace.h"
#include "core/editors/row_operations.h"
#include "core/editors/table_find.h"
#include "core/editors/table_history.h"
#include "core/editors/table_sort.h"
#include "core/common/strings.h"
#include "gui/common/edge_anchors.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/grid/cell_grid.h"
#include "gui/common/message_box.h"
#include "core/mapping/byte_map_text.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui {

TableDialog::TableDialog(const Names& names, int client_width, QWidget* parent)
    : QDialog(parent), designed_width_(client_width), grid_names_{names.grids[0], names.grids[1]} {
  setObjectName(QString::fromLatin1(names.window));
  make_resizable_window(this, client_width, kTableWindowHeight);
  anchors_ = new EdgeAnchors(this, QSize(client_width, kTableWindowHeight));
  L_SW_Desc_ = make_title_panel(this, client_width).L_SW_Desc;
  anchors_->anchor(L_SW_Desc_->parentWidget(), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::fromLatin1(names.tabs));
  tabs_->setGeometry(6, kTitlePanelHeight + 4, client_width - 12, kTableButtonTop - kTitlePanelHeight - 10);
  anchors_->anchor(tabs_, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  for (int tab = 0; tab < 2; ++tab) {
    pages_[tab] = new QWidget;
    pages_[tab]->setObjectName(QString::fromLatin1(names.pages[tab]));
    tabs_->addTab(pages_[tab], QString());
  }

  Btn_InsRow_ = add_row_button("Btn_InsRow");
  Btn_DelRow_ = add_row_button("Btn_DelRow");
  Btn_OK_ = place_button(this, "Btn_OK", client_width - 2 * (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  Btn_Cancel_ = place_button(this, "Btn_Cancel", client_width - (kDialogButtonWidth + 6), kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  anchors_->anchor(Btn_OK_, Qt::RightEdge | Qt::BottomEdge);
  anchors_->anchor(Btn_Cancel_, Qt::RightEdge | Qt::BottomEdge);
  connect(Btn_OK_, &QPushButton::clicked, this, &TableDialog::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &TableDialog::reject);
  connect(Btn_InsRow_, &QPushButton::clicked, this, &TableDialog::Btn_InsRowClick);
  connect(Btn_DelRow_, &QPushButton::clicked, this, &TableDialog::Btn_DelRowClick);
  // An open cell editor keeps these keys for its own text (it overrides the shortcut).
  for (const QKeySequence& keys : {QKeySequence(QKeySequence::Undo)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { undo(); });
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { redo(); });
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] { open_find(); });
}

// The tables belong to the derived window and are gone before the dialog hides itself
// (QDialog's destructor) and its grids repaint: the grids show their own empty table from
// here on, and what they signal no longer reaches this part of the window.
TableDialog::~TableDialog() {
  for (CellGrid* grid : grids_) {
    if (!grid) continue;
    grid->disconnect(this);
    grid->release_table();
  }
}

void TableDialog::make_find_bar() {
  find_bar_ = new QWidget(this);
  find_bar_->setObjectName(QStringLiteral("P_Find"));
  auto* row = new QHBoxLayout(find_bar_);
  row->setContentsMargins(0, 0, 2, 0);
  E_Find_ = new QLineEdit(find_bar_);
  E_Find_->setObjectName(QStringLiteral("E_Find"));
  E_Find_->setClearButtonEnabled(true);
  E_Find_->setMinimumWidth(180);
  E_Find_->installEventFilter(this);
  CB_Filter_ = new QCheckBox(find_bar_);
  CB_Filter_->setObjectName(QStringLiteral("CB_Filter"));
  row->addWidget(E_Find_);
  row->addWidget(CB_Filter_);
  tabs_->setCornerWidget(find_bar_, Qt::TopRightCorner);
  connect(E_Find_, &QLineEdit::returnPressed, this, [this] { find_next(); });
  connect(E_Find_, &QLineEdit::textChanged, this, [this] { apply_filter(); });
  connect(CB_Filter_, &QCheckBox::toggled, this, [this] { apply_filter(); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { apply_filter(); });
  find_bar_->hide();
}

void TableDialog::open_find() {
  if (!find_bar_) make_find_bar();
  E_Find_->setPlaceholderText(qtr(texts::own::kFindPlaceholder));
  CB_Filter_->setText(qtr(texts::own::kFilterRows));
  find_bar_->show();
  E_Find_->setFocus();
  E_Find_->selectAll();
}

bool TableDialog::find_next() {
  if (!E_Find_ || E_Find_->text().isEmpty()) return false;
  CellGrid& grid = front_grid();
  std::vector<int> columns;
  for (int c = 1; c < grid.table().column_count(); ++c)
    if (!grid.isColumnHidden(c - 1)) columns.push_back(c);
  const std::string text = to_std(E_Find_->text());
  Found_Cell found = find_next_cell(grid.table(), text, grid.current_data_row(), grid.current_data_col(), columns);
  // Under the filter only shown rows count; they all hold the text, so the next match is shown.
  if (found.row == 0) {
    message_boxes().information(this, qstr(texts::tr_filled(texts::own::kFindNothing, {text})));
    return false;
  }
  grid.set_current_cell(found.row, found.col);
  return true;
}

void TableDialog::set_filter(bool on) {
  if (!find_bar_) make_find_bar();
  CB_Filter_->setChecked(on);
}

void TableDialog::apply_filter() {
  const bool on = CB_Filter_ && CB_Filter_->isChecked() && find_bar_->isVisible() && !E_Find_->text().isEmpty();
  for (int tab = 0; tab < 2; ++tab) {
    CellGrid& grid = grid_of(tab);
    if (!on || tab != current_tab()) {
      grid.filter_rows({});
      continue;
    }
    std::vector<int> columns;
    for (int c = 1; c < grid.table().column_count(); ++c)
      if (!grid.isColumnHidden(c - 1)) columns.push_back(c);
    const std::string text = to_std(E_Find_->text());
    grid.filter_rows([&](int row) { return row_matches(grid.table(), row, text, columns); });
  }
}

bool TableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == E_Find_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Escape closes the find box, not the window.
    find_bar_->hide();
    apply_filter();
    front_grid().setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TableDialog::sort_rows(int col) {
  commit_open_editors();
  CellGrid& grid = front_grid();
  const int rows = Sort_Rows(grid.table(), col, key_column(current_tab()));
  if (rows < 2) return;
  grid.refresh();
  mark_changed();
  apply_filter();
  message_boxes().information(this, qstr(texts::tr_filled(texts::own::kSortedPositionsStay,
                                                          {std::to_string(rows), std::string(trim(grid.table().column(col).header))})));
}

void TableDialog::mark_changed() {
  changed_ = true;
  if (history_) history_->note_change();
}

void TableDialog::mark_saved() {
  changed_ = false;
  if (history_) history_->reset();
}

bool TableDialog::undo() {
  if (!history_) return false;
  commit_open_editors();  // what an editor held is a step of its own
  if (!history_->undo()) return false;
  show_restored();
  return true;
}

bool TableDialog::redo() {
  if (!history_) return false;
  commit_open_editors();
  if (!history_->redo()) return false;
  show_restored();
  return true;
}

void TableDialog::show_restored() {
  for (CellGrid* grid : grids_) grid->refresh();
  // The tables differ from what was shown at the start (or may): Cancel asks.
  changed_ = true;
}

QPushButton* TableDialog::add_row_button(const char* name) {
  QPushButton* button = place_button(this, name, 0, kTableButtonTop, kDialogButtonWidth, kDialogButtonHeight);
  row_buttons_.push_back(button);
  fit_row_buttons();
  return button;
}

void TableDialog::fit_row_buttons() {
  // Placed for the designed size, each as wide as its caption needs and never narrower than
  // designed; the anchors keep them at their distances from the left and bottom edges.
  int left = 6;
  for (QPushButton* button : row_buttons_) {
    const int width = std::max(kDialogButtonWidth, button->sizeHint().width());
    button->setGeometry(left, kTableButtonTop, width, kDialogButtonHeight);
    anchors_->anchor(button, Qt::LeftEdge | Qt::BottomEdge);
    left += width + 6;
  }
  // OK and Cancel stand at the right edge: a window opened narrower than designed (a small
  // screen, or 150 % scaling, where the window takes the screen's width) stays wide enough
  // for them beside the row rather than over it.
  const int needed = left + 2 * (kDialogButtonWidth + 6);
  if (minimumWidth() < needed) setMinimumWidth(needed);
  if (width() < needed) resize(needed, height());
}

void TableDialog::add_line_above_buttons(QWidget* line, int height) {
  tabs_->setGeometry(6, kTitlePanelHeight + 4, designed_width_ - 12, kTableButtonTop - kTitlePanelHeight - 10 - height);
  anchors_->anchor(tabs_, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  line->setGeometry(8, kTableButtonTop - 4 - height, designed_width_ - 16, height);
  anchors_->anchor(line, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
}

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
    connect(grid, &CellGrid::cell_edited, this, [this] { mark_changed(); });
    // The window's own consequences of a tick first, then one step; a paste's ticks are part
    // of its one step (block_pasted ends it).
    connect(grid, &CellGrid::check_box_toggled, this, [this, grid, tab](int, int col, bool) {
      check_box_changed(tab, col);
      if (!grid->is_pasting()) mark_changed();
    });
    connect(grid, &CellGrid::block_pasted, this, [this] { mark_changed(); });
    connect(grid, &CellGrid::paste_rows_left_out, this, &TableDialog::show_rows_left_out);
    if (tab == 1) history_ = std::make_unique<Table_History>(std::vector<CellTable*>{tables[0], tables[1]});
    connect(grid, &CellGrid::sort_requested, this, &TableDialog::sort_rows);
    connect(grid, &CellGrid::paste_left_out_named, this, [this, grid] { show_paste_losses(*grid); });
  }
}

void TableDialog::take_place() {
  if (placed_ || !places_) return;
  placed_ = true;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const auto kept = places_->find(to_std(objectName()));
  if (kept != places_->end()) {
    // Where it last closed, if that still lies on a screen now (the monitor may be gone).
    if (const auto g = window_geometry_of(kept->second)) {
      const QRect place(g->x, g->y, g->width, g->height);
      for (const QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(place)) {
          setGeometry(place.intersected(s->availableGeometry()));
          return;
        }
    }
  }
  // The first time: the whole screen it opens on (its title bar inside it).
  const QMargins frame(4, 30, 4, 4);
  setGeometry(room.marginsRemoved(frame));
}

void TableDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (places_ && !event->spontaneous() && !isMaximized() && !isMinimized())
    (*places_)[to_std(objectName())] =
        window_geometry_text({geometry().x(), geometry().y(), geometry().width(), geometry().height()});
}

void TableDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  take_place();
  fit_row_buttons();  // the captions of the language loaded now
  FormShow();
  mark_saved();  // as loaded: nothing to discard, nothing to undo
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

void TableDialog::lead_to(const CellPlace& where) {
  if (where.row <= 0) return;
  set_current_tab(where.table);
  CellGrid& grid = grid_of(where.table);
  grid.set_current_cell(where.row, where.col);
  grid.setFocus();
}

bool TableDialog::check_rows_after_gap() {
  for (int tab = 0; tab < 2; ++tab) {
    const CellTable& table = grid_of(tab).table();
    const int key = key_column(tab);
    const Row_Gap gap = Row_Past_Gap(table, key);
    if (gap.row == 0) continue;
    message_boxes().error(this, qstr(texts::tr_filled(texts::own::kRowsBelowGap,
                                                      {std::to_string(gap.row), std::to_string(gap.blank_row),
                                                       std::string(trim(table.column(key).header))})));
    lead_to({tab, gap.row, key});
    return false;
  }
  return true;
}

namespace {

// The Position cell of map row `first` (an index into map.rows; none when negative).
void position_cell_of(const ByteMap& map, int first, CellPlace& where, int read_position_col, int write_position_col) {
  if (first < 0) return;
  const MapRow& row = map.rows[static_cast<std::size_t>(first)];
  const bool write = row.table == MapTable::Write || row.table == MapTable::SnmpWrite;
  where = {write ? 1 : 0, row.row, write ? write_position_col : read_position_col};
}

}  // namespace

std::string TableDialog::rows_past_end_of(const ByteMap& map, CellPlace& where, int read_position_col,
                                          int write_position_col) {
  int first = -1;
  std::string warning = past_end_warning(map, &first);
  position_cell_of(map, first, where, read_position_col, write_position_col);
  return warning;
}

std::string TableDialog::own_side_rows_of(const ByteMap& map, CellPlace& where, int read_position_col,
                                          int write_position_col) {
  int first = -1;
  std::string warning = own_side_warning(map, &first);
  position_cell_of(map, first, where, read_position_col, write_position_col);
  return warning;
}

void TableDialog::commit_open_editors() {
  for (CellGrid* grid : grids_) grid->commit_open_editor();
}

bool TableDialog::check_tables() {
  // Text still in a cell editor counts as typed (the title bar's close moves no focus).
  commit_open_editors();
  // Rows below the end of a table would vanish without a word.
  if (!check_rows_after_gap()) return false;
  CellPlace where;
  const Status valid = validate(where);
  if (valid) return true;
  message_boxes().error(this, qstr(valid.error()));
  // The engineer can fix the named cell at once.
  lead_to(where);
  return false;
}

void TableDialog::Btn_OKClick() {
  if (!check_tables()) return;
  // The gateway drops what lies past its array: a warning, since the engineer may be
  // moving rows about.
  CellPlace past_end;
  if (const std::string warning = rows_past_end(past_end); !warning.empty()) {
    if (!message_boxes().question(this, qstr(warning + "\n\n" + texts::tr(texts::own::kSaveAllTheSame)))) {
      lead_to(past_end);
      return;
    }
  }
  // Rows of one side that meet are allowed (a gateway may pass a value on), but after
  // imports and pastes mostly an accident the engineer should see before saving.
  CellPlace own_side;
  if (const std::string warning = own_side_rows(own_side); !warning.empty()) {
    if (!message_boxes().question(this, qstr(warning + "\n\n" + texts::tr(texts::own::kSaveAllTheSame)))) {
      lead_to(own_side);
      return;
    }
  }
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

void TableDialog::reject() {
  commit_open_editors();
  if (changed_ && !message_boxes().question(this, qtr(texts::own::kDiscardTableChanges))) return;
  QDialog::reject();
}

void TableDialog::Btn_InsRowClick() {
  CellGrid& grid = front_grid();
  // The row pushed off the end would be lost without a word.
  if (Last_Row_In_Use(grid.table())) {
    message_boxes().error(this, qtr(texts::own::kTableFull));
    return;
  }
  Insert_Row(grid.table(), grid.current_data_row());
  grid.refresh();
  mark_changed();
}

void TableDialog::Btn_DelRowClick() {
  CellGrid& grid = front_grid();
  const int row = grid.current_data_row();
  if (!message_boxes().question(this, qstr(delete_question(row)))) return;
  Delete_Row(grid.table(), row);
  grid.refresh();
  mark_changed();
}

void TableDialog::show_rows_left_out(int rows) {
  message_boxes().information(this, QString::number(rows) + qtr(texts::own::kPasteRowsLeftOut));
}

void TableDialog::show_paste_losses(const CellGrid& grid) {
  using Loss = CellGrid::PasteLoss;
  using namespace texts::own;
  const CellTable& table = grid.table();
  constexpr int kShownCells = 10;  // named per kind; the rest counted
  std::string text;
  for (const Loss kind : {Loss::NotAChoice, Loss::Cut, Loss::PastLastColumn}) {
    std::vector<std::string> cells;
    int values = 0;
    for (const CellGrid::PasteLossCell& l : grid.paste_losses()) {
      if (l.kind != kind) continue;
      const std::string header(trim(table.column(l.col).header));
      std::string cell = texts::tr_filled(kPasteCell, {std::to_string(l.row), header});
      if (kind == Loss::NotAChoice) cell += ": \"" + to_std(l.value) + "\"";
      if (kind == Loss::PastLastColumn) cell = texts::tr_filled(kPastePastColumn, {std::to_string(l.row), to_std(l.value), header});
      values += kind == Loss::PastLastColumn ? l.value.toInt() : 1;
      cells.push_back(std::move(cell));
    }
    if (cells.empty()) continue;
    const int title = kind == Loss::NotAChoice ? kPasteValuesRefused : kind == Loss::Cut ? kPasteTextsCut : kPasteColumnsLeftOut;
    if (!text.empty()) text += "\n\n";
    text += texts::tr_filled(title, {std::to_string(values)});
    for (std::size_t k = 0; k < cells.size() && k < kShownCells; ++k) {
      text += '\n';  // piece by piece: GCC 12's false -Wrestrict on a prefix inserted at -O3
      text += cells[k];
    }
    if (cells.size() > kShownCells) {
      text += '\n';
      text += texts::tr_filled(kPasteMore, {std::to_string(cells.size() - kShownCells)});
    }
  }
  message_boxes().information(this, qstr(text));
}

}  // namespace mosaicor::gui
