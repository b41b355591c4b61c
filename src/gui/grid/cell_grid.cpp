/*
 * Shows a caller's cell table as a grid with editing, tick boxes, copy, paste and fill-down. Row 0
 * and column 0 of the table are headers, so table cell (r, c) sits at view section (r - 1, c - 1),
 * and the methods convert between the two. Pasted and filled values pass through paste_value,
 * which treats each by its column's kind and notes what was lost; finish_paste then ends the batch
 * and emits the signals. Ticks that change go through set_check_box, where the veto can refuse
 * them.
 */
#include "gui/grid/cell_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "core/editors/row_operations.h"
#include "core/common/strings.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "gui/common/qt_text.h"
#include "gui/grid/cell_delegate.h"
#include "gui/grid/tsv_text.h"

namespace mosaicor::gui {

namespace {

constexpr int kRowHeight = 20;

// The table stores a tick as one of these two letters, so other spellings of yes that a paste
// brings are brought down to them.
QString check_text(bool checked) { return checked ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

CellGrid::CellGrid(QWidget* parent) : QTableView(parent) {
  // The placeholder gives the model a table to read until set_table supplies the caller's.
  model_ = new CellTableModel(&placeholder_, this);
  delegate_ = new CellDelegate(model_, this);
  setModel(model_);
  setItemDelegate(delegate_);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);

  // Fixed row heights keep a 512-row grid cheap to lay out and scroll.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumWidth(32);
  verticalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  // A double click on a header sizes its column only while the option allows it, also on
  // the border between two headers, where the view would otherwise always size it.
  disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeColumnToContents);
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &CellGrid::header_double_click);
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &CellGrid::header_double_click);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    emit cell_clicked(CellTableModel::table_row(index), CellTableModel::table_col(index));
  });
  connect(model_, &CellTableModel::cell_edited, this, &CellGrid::cell_edited);
  connect(delegate_, &CellDelegate::block_paste_requested, this, &CellGrid::paste_block_from_editor);
  // Sorting is a command of its own, asked for on a header (a click selects, as before).
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
    const int section = horizontalHeader()->logicalIndexAt(at);
    // A right click beyond the last header hits no section and opens no menu.
    if (section < 0) return;
    QMenu menu(this);
    // View section 0 is table column 1; the signal carries the table column.
    const int col = section + 1;
    menu.addAction(qstr(texts::tr_filled(texts::own::kSortRowsBy, {std::string(trim(table().column(col).header))})),
                   this, [this, col] { emit sort_requested(col); });
    menu.exec(horizontalHeader()->mapToGlobal(at));
  });

  // The corner above the row numbers shows the header of column 0 (a click on it still
  // selects the whole table, e.g. to copy it).
  if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
}

// The grid does not own the table: it must live until another set_table or release_table. Hidden
// columns and widths are read from the new table, and the cursor starts again at its first data
// cell.
void CellGrid::set_table(CellTable* table) {
  model_->set_table(table);
  apply_hidden_columns();
  apply_column_widths();
  set_current_cell(1, 1);
}

// Lets the caller destroy its table while the grid lives on, since the model then reads the grid's
// own placeholder.
void CellGrid::release_table() { model_->set_table(&placeholder_); }

// For texts changed inside the same table. The corner is a separate button painted from cell (0,
// 0), so the model's refresh does not repaint it.
void CellGrid::refresh() {
  model_->refresh();
  if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

void CellGrid::apply_hidden_columns() {
  const CellTable& t = table();
  for (int c = 1; c < t.column_count(); ++c) setColumnHidden(c - 1, t.column(c).hidden);
}

void CellGrid::apply_column_widths() {
  const CellTable& t = table();
  // The designed width, or wider where the header's text (a translation, say) needs it.
  constexpr int kHeaderMargin = 12;
  const QFontMetrics metrics = horizontalHeader()->fontMetrics();
  // A column designed 60 wide whose header measures 70 becomes 82 wide; with a header of 40 it
  // stays at 60.
  for (int c = 1; c < t.column_count(); ++c)
    setColumnWidth(c - 1, std::max(t.column(c).width, metrics.horizontalAdvance(qstr(t.column(c).header)) + kHeaderMargin));
}

// Without a current cell this gives 1, the first data row, so that a paste or a jump still has a
// place to start.
int CellGrid::current_data_row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? CellTableModel::table_row(current) : 1;
}

int CellGrid::current_data_col() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? CellTableModel::table_col(current) : 1;
}

// A cell the model has no index for is ignored. Otherwise the earlier selection is dropped and the
// view scrolls to the cell.
void CellGrid::set_current_cell(int row, int col) {
  const QModelIndex index = model_->cell_index(row, col);
  if (!index.isValid()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

// The signal goes out whether or not the column was resized, as listeners may use the double click
// for a command of their own.
void CellGrid::header_double_click(int section) {
  if (should_auto_size(0, auto_size_columns_)) resizeColumnToContents(section);
  emit header_double_clicked(section + 1);
}

void CellGrid::jump_next_field() {
  CellCursor cursor{current_data_row(), current_data_col()};
  if (Jump_Next_Field(table(), cursor, kEnterKey, jump_next_field_)) set_current_cell(cursor.row, cursor.col);
}

// The veto is asked before the table changes, so a refusal leaves nothing to undo. Clicks, the
// Space key and pasted values that change a tick all come through here; check_box_toggled follows
// only an accepted one.
bool CellGrid::set_check_box(int row, int col, bool checked) {
  if (veto_ && !veto_(row, col, checked)) {
    // A refused tick shows the box as it was (and as the table holds it).
    update(model_->cell_index(row, col));
    return false;
  }
  model_->set_cell_text(row, col, check_text(checked));
  emit check_box_toggled(row, col, checked);
  return true;
}

void CellGrid::toggle_check_box(int row, int col) {
  if (!model_->is_check_column(col) || model_->is_read_only(col)) return;
  set_check_box(row, col, !model_->is_checked(row, col));
}

// Keys handled here must be caught before the base class, which would copy just the current cell
// and could open an editor on a typed key.
void CellGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy_selection();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    paste_clipboard();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
    fill_down();
    event->accept();
    return;
  }
  const QModelIndex current = currentIndex();
  // Check columns have no editor, so Space toggles the box. On a read-only column the key is still
  // consumed, but nothing changes.
  if (event->key() == Qt::Key_Space && current.isValid() && state() != EditingState &&
      model_->is_check_column(CellTableModel::table_col(current))) {
    toggle_check_box(CellTableModel::table_row(current), CellTableModel::table_col(current));
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && jump_next_field_) {
    jump_next_field();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
  // The base class goes first, so the clicked cell is already current and selected when the toggle
  // emits its signals.
  QTableView::mousePressEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid()) return;
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;  // extending a selection
  const int col = CellTableModel::table_col(index);
  if (!model_->is_check_column(col)) return;
  // Only a click on the box itself toggles it; this is the rectangle the delegate paints, so both
  // must keep using check_rect. A click beside it just selects the cell.
  if (CellDelegate::check_rect(visualRect(index), this).contains(event->position().toPoint()))
    toggle_check_box(CellTableModel::table_row(index), col);
}

void CellGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Enter in an editor commits it (SubmitModelCache); with the option on the cursor then
  // moves on instead of staying.
  if (hint == QAbstractItemDelegate::SubmitModelCache && jump_next_field_) {
    // NoHint keeps the base class from acting on the hint, so the jump starts from the cell that
    // was edited.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    jump_next_field();
    return;
  }
  QTableView::closeEditor(editor, hint);
}

// Puts the text of an editor still open into the table, for callers about to read it. The commit
// must precede the close, because closing with NoHint stores nothing.
void CellGrid::commit_open_editor() {
  if (state() != EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Copies the rectangle around the selection. Unselected cells inside it become empty fields so the
// columns stay aligned: with only (2, 1) and (3, 2) selected, the result has two rows of two
// fields, each with one field empty. Hidden columns are left out, as they are when pasting.
QString CellGrid::selection_text() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
  for (const QModelIndex& index : selected) {
    top = std::min(top, CellTableModel::table_row(index));
    bottom = std::max(bottom, CellTableModel::table_row(index));
    left = std::min(left, CellTableModel::table_col(index));
    right = std::max(right, CellTableModel::table_col(index));
  }
  QList<QStringList> rows;
  for (int r = top; r <= bottom; ++r) {
    QStringList row;
    for (int c = left; c <= right; ++c) {
      if (isColumnHidden(c - 1)) continue;
      row.append(selectionModel()->isSelected(model_->cell_index(r, c)) ? model_->cell_text(r, c) : QString());
    }
    rows.append(row);
  }
  return format_tsv(rows);
}

// A paste starts at the top-left of the selection, wherever the cursor is: a selection dragged
// from (5, 3) up to (2, 1) is filled from (2, 1). Only without a selection does the current cell
// count.
void CellGrid::paste_text(const QString& text) {
  int top = current_data_row();
  int left = current_data_col();
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (!selected.isEmpty()) {
    top = left = INT_MAX;
    for (const QModelIndex& index : selected) {
      top = std::min(top, CellTableModel::table_row(index));
      left = std::min(left, CellTableModel::table_col(index));
    }
  }
  const QList<QStringList> rows = parse_tsv(text);
  if (selected.size() > 1 && rows.size() == 1 && rows[0].size() == 1) {
    // One value over several cells: each shown selected cell takes it.
    losses_.clear();
    int bottom = top, right = left;
    for (const QModelIndex& index : selected) {
      const int r = CellTableModel::table_row(index), c = CellTableModel::table_col(index);
      if (isColumnHidden(c - 1)) continue;
      paste_value(r, c, rows[0][0]);
      bottom = std::max(bottom, r);
      right = std::max(right, c);
    }
    // The cells are selected again one by one, because a rectangle would also take in cells that
    // were not selected and got no value.
    QItemSelection block;
    for (const QModelIndex& index : selected) block.select(index, index);
    finish_paste(block, top, left, bottom, right, 0);
    return;
  }
  paste_text_at(top, left, text);
}

// Stores one pasted or filled value by the rules of its column. Read-only columns are skipped
// without noting a loss. Callers clear losses_ before the first value and call finish_paste after
// the last.
void CellGrid::paste_value(int r, int c, const QString& value) {
  if (model_->is_read_only(c)) return;
  pasting_ = true;  // until finish_paste
  const CellTable& t = table();
  if (model_->is_check_column(c)) {
    const bool checked = is_yes(to_std(value));
    // An unchanged tick needs neither veto nor signal; its text is still rewritten as Y or N.
    if (checked != model_->is_checked(r, c)) set_check_box(r, c, checked);
    else model_->set_cell_text(r, c, check_text(checked));
  } else if (t.column(c).kind == ColumnKind::List) {
    // A list cell holds one of its items: anything else would reach the documents as
    // a value the list never offers (a Position "abc" compiled as byte 0).
    const std::optional<std::string> item = List_Item_Of(t.column(c), to_std(value));
    // The item's own text is stored, not the pasted one. Without a matching item the cell keeps
    // its value and the loss is noted.
    if (item) model_->set_cell_text(r, c, qstr(*item));
    else losses_.push_back({PasteLoss::NotAChoice, r, c, value});
  } else {
    const int max_length = t.column(c).max_length;
    // A max_length of 0 means no limit. With a limit of 8, "Temperature" is stored as "Temperat",
    // and the loss entry keeps the full text.
    if (max_length > 0 && value.size() > max_length) losses_.push_back({PasteLoss::Cut, r, c, value});
    model_->set_cell_text(r, c, max_length > 0 ? value.left(max_length) : value);
  }
}

void CellGrid::paste_text_at(int top, int left, const QString& text) {
  const QList<QStringList> rows = parse_tsv(text);
  if (rows.isEmpty()) return;
  losses_.clear();
  const CellTable& t = table();
  // With columns 1 to 4, column 3 hidden and a start at column 2, this holds 2 and 4: of three
  // values the first two go there and the third is past the end.
  std::vector<int> columns;  // the shown columns from `left` on
  for (int c = left; c < t.column_count(); ++c)
    if (!isColumnHidden(c - 1)) columns.push_back(c);

  int bottom = top;
  int right = left;
  // row_count includes the header row, so the last row written is row_count - 1; lines beyond it
  // are reported through Rows_Left_Out.
  for (qsizetype i = 0; i < rows.size() && top + i < t.row_count(); ++i) {
    const int r = top + static_cast<int>(i);
    const QStringList& cells = rows[i];
    // A line with fewer values than columns leaves the remaining cells as they were.
    const auto count = std::min<std::size_t>(columns.size(), static_cast<std::size_t>(cells.size()));
    for (std::size_t j = 0; j < count; ++j) {
      paste_value(r, columns[j], cells[static_cast<qsizetype>(j)]);
      right = std::max(right, columns[j]);
    }
    // Values beyond the last shown column find no cell: counted, with the row they came in.
    int past = 0;
    // Empty fields are not counted, so trailing tabs in the clipboard text do not show up as lost
    // values.
    for (qsizetype j = static_cast<qsizetype>(count); j < cells.size(); ++j) past += !cells[j].isEmpty();
    if (past > 0 && !columns.empty()) losses_.push_back({PasteLoss::PastLastColumn, r, columns.back(), QString::number(past)});
    bottom = r;
  }
  finish_paste(QItemSelection(model_->cell_index(top, left), model_->cell_index(bottom, right)), top, left, bottom,
               right, Rows_Left_Out(t, top, static_cast<int>(rows.size())));
}

// pasting_ is cleared before the first signal, so receivers find the paste finished. losses_ stays
// filled until the next paste or fill, so it can be read when paste_left_out_named arrives; the
// refused count covers only list values that matched no item.
void CellGrid::finish_paste(const QItemSelection& block, int top, int left, int bottom, int right, int rows_left_out) {
  pasting_ = false;
  selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
  emit block_pasted(top, left, bottom, right);
  if (rows_left_out > 0) emit paste_rows_left_out(rows_left_out);
  const auto refused = std::count_if(losses_.begin(), losses_.end(),
                                     [](const PasteLossCell& l) { return l.kind == PasteLoss::NotAChoice; });
  if (refused > 0) emit paste_values_refused(static_cast<int>(refused));
  if (!losses_.empty()) emit paste_left_out_named();
}

// Copies the topmost selected cell of each shown column into the selected cells below it: with
// rows 2, 4 and 7 selected, the text of row 2 goes to rows 4 and 7. A single cell in row 5 takes
// the text of row 4, and a single cell in row 1 has no source and is skipped.
void CellGrid::fill_down() {
  if (state() == EditingState) return;  // the editor has the keys
  QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty() && currentIndex().isValid()) selected.append(currentIndex());
  if (selected.isEmpty()) return;
  // Per column, its selected rows from the top.
  std::map<int, std::vector<int>> columns;
  for (const QModelIndex& index : selected) columns[CellTableModel::table_col(index)].push_back(CellTableModel::table_row(index));
  losses_.clear();
  int top = INT_MAX, bottom = 0, left = INT_MAX, right = 0;
  for (auto& [c, rows] : columns) {
    if (isColumnHidden(c - 1)) continue;
    // The selection model lists cells in no promised row order, and the first row must be the
    // topmost, as it is the source.
    std::sort(rows.begin(), rows.end());
    // One cell: the text comes from the cell above it.
    if (rows.size() == 1 && rows.front() > 1) rows.insert(rows.begin(), rows.front() - 1);
    if (rows.size() < 2) continue;
    const QString value = model_->cell_text(rows.front(), c);
    for (std::size_t k = 1; k < rows.size(); ++k) paste_value(rows[k], c, value);
    // rows[1] is the first cell written; the source row stays out of the reported block.
    top = std::min(top, rows[1]);
    bottom = std::max(bottom, rows.back());
    left = std::min(left, c);
    right = std::max(right, c);
  }
  // No column had a cell to fill, so the selection stays and no signal is sent.
  if (bottom == 0) return;
  QItemSelection block;
  for (const QModelIndex& index : selected) block.select(index, index);
  finish_paste(block, top, left, bottom, right, 0);
}

// The test receives table rows, counted from 1, and an empty function shows all rows again. It is
// applied once and not kept, so later changes to the table need another call.
void CellGrid::filter_rows(const std::function<bool(int row)>& shown) {
  const CellTable& t = table();
  for (int r = 1; r < t.row_count(); ++r) setRowHidden(r - 1, shown && !shown(r));
}

void CellGrid::paste_block_from_editor(QWidget* editor, int row, int col) {
  // The editor goes without storing its text: the block starts at its cell, not at the
  // top of a selection the editor was opened inside.
  QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  // The delegate queues this call, so the editor has finished handling the key by now. Moving the
  // cursor also drops the old selection.
  set_current_cell(row, col);
  paste_text_at(row, col, QApplication::clipboard()->text());
}

void CellGrid::copy_selection() {
  const QString text = selection_text();
  // An empty result leaves the clipboard's contents alone.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void CellGrid::paste_clipboard() {
  if (state() == EditingState) return;  // the editor has the keys
  paste_text(QApplication::clipboard()->text());
}

// Only the corner's painting is replaced: returning true stops the button from drawing over it,
// while mouse events pass on so that a click still selects the table.
bool CellGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    if (auto* corner = qobject_cast<QAbstractButton*>(watched)) {
      paint_corner(corner);
      return true;
    }
  }
  return QTableView::eventFilter(watched, event);
}

// Draws the corner as a lone header section in the view's style. The text is read from the table
// at each paint, so an update() is enough after a change.
void CellGrid::paint_corner(QWidget* corner) {
  QPainter painter(corner);
  QStyleOptionHeader option;
  option.initFrom(corner);
  option.rect = corner->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.textAlignment = Qt::AlignCenter;
  option.text = qstr(table().cell(0, 0));
  option.state |= QStyle::State_Raised;
  style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

}  // namespace mosaicor::gui
