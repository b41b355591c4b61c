/*
 * Serves a table's cells, header texts and row numbers to Qt views straight from the table,
 * shifting their 0-based indexes to its 1-based data coordinates. Edits from a view arrive through
 * setData, which turns away read-only and check-box columns, stores through set_cell_text and then
 * emits cell_edited. Code that calls set_cell_text directly gets neither that check nor that
 * signal. Changes made on the table itself reach the views only through refresh().
 */
#include "gui/grid/cell_table_model.h"

#include "core/common/strings.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui {

CellTableModel::CellTableModel(CellTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), read_only_(static_cast<std::size_t>(table->column_count()), false) {}

// The read-only flags start over with the new table, so columns must be marked again after this
// call. The flags have a slot for column 0 too, which lets table column numbers index them
// unshifted.
void CellTableModel::set_table(CellTable* table) {
  beginResetModel();
  table_ = table;
  read_only_.assign(static_cast<std::size_t>(table->column_count()), false);
  endResetModel();
}

void CellTableModel::refresh() {
  // Without data rows or columns there is no last cell to name, so nothing is emitted, not even
  // for the headers.
  if (rowCount() == 0 || columnCount() == 0) return;
  // dataChanged announces new contents, not a new size; a changed row or column count needs a
  // model reset, as in set_table.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void CellTableModel::set_read_only_column(int col, bool read_only) {
  read_only_[static_cast<std::size_t>(col)] = read_only;
}

bool CellTableModel::is_read_only(int col) const { return read_only_[static_cast<std::size_t>(col)]; }

QString CellTableModel::cell_text(int row, int col) const { return qstr(table_->cell(row, col)); }

void CellTableModel::set_cell_text(int row, int col, const QString& text) {
  table_->set_cell(row, col, to_std(text));
  const QModelIndex changed = cell_index(row, col);
  emit dataChanged(changed, changed);
}

int CellTableModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : table_->data_row_count();
}

int CellTableModel::columnCount(const QModelIndex& parent) const {
  // Column 0 is shown as the vertical header: a table of 5 columns gives 4 here.
  return parent.isValid() ? 0 : table_->column_count() - 1;
}

QVariant CellTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = table_row(index);
  const int col = table_col(index);
  switch (role) {
    case Qt::DisplayRole:
      // Keeps the stored "Y" or "N" from being drawn beside the box; EditRole still returns it.
      if (is_check_column(col)) return {};
      return cell_text(row, col);
    case Qt::EditRole:
      return cell_text(row, col);
    case Qt::CheckStateRole:
      if (!is_check_column(col)) return {};
      return is_checked(row, col) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
      if (cell_hint_) {
        const QString hint = cell_hint_(row, col);
        if (!hint.isEmpty()) return hint;
      }
      return {};
    default:
      return {};
  }
}

bool CellTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int row = table_row(index);
  const int col = table_col(index);
  if (is_read_only(col) || is_check_column(col)) return false;
  set_cell_text(row, col, value.toString());
  // Comes after the store, so a listener reading the table finds the new text.
  emit cell_edited(row, col);
  return true;
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    const int col = section + 1;
    if (role == Qt::DisplayRole) return qstr(table_->cell(0, col));
    if (role == Qt::ToolTipRole && !table_->column(col).hint.empty()) return qstr(table_->column(col).hint);
    return {};
  }
  if (section < 0 || section >= rowCount()) return {};
  // Section 4 shows the text of table cell (5, 0).
  if (role == Qt::DisplayRole) return qstr(table_->cell(section + 1, 0));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags CellTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int col = table_col(index);
  // Check boxes are toggled by the grid itself (so a window can refuse a tick), never
  // through an editor.
  if (!is_read_only(col) && !is_check_column(col)) flags |= Qt::ItemIsEditable;
  return flags;
}

}  // namespace mosaicor::gui
