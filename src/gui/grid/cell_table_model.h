#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

#include "core/editors/cell_table.h"

namespace mosaicor::gui {

// A Qt view of a core CellTable. The table's row 0 (headers) becomes the horizontal header
// and its column 0 (row numbers) the vertical header, so model row i / column j are table
// data row i + 1 / data column j + 1. The table stays the only store: the model holds no
// cell of its own, so the windows keep running their core operations on the table and
// call refresh() afterwards.
//
// Check-box columns show a check state and store "Y"/"N"; any other text shows unticked.
class CellTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Hint of a data cell (table coordinates); an empty text shows none.
  using CellHint = std::function<QString(int row, int col)>;

  explicit CellTableModel(CellTable* table, QObject* parent = nullptr);

  CellTable& table() const { return *table_; }
  // Puts another table behind the model (a full reset of the views).
  void set_table(CellTable* table);
  // Everything may have changed: cells, headers, row numbers, column count stays.
  void refresh();

  void set_cell_hint(CellHint hint) { cell_hint_ = std::move(hint); }
  // Read-only columns take no editor, no check-box toggle and no paste.
  void set_read_only_column(int col, bool read_only);
  bool is_read_only(int col) const;
  bool is_check_column(int col) const { return table_->column(col).kind == ColumnKind::CheckBox; }
  // Whether a check-box cell shows a tick: its column's rule (ColumnDef::says_yes), the one
  // the table's validation and compiler read it with.
  bool is_checked(int row, int col) const { return table_->column(col).says_yes(table_->cell(row, col)); }

  // Table coordinates of a model index and back.
  static int table_row(const QModelIndex& index) { return index.row() + 1; }
  static int table_col(const QModelIndex& index) { return index.column() + 1; }
  QModelIndex cell_index(int row, int col) const { return index(row - 1, col - 1); }

  QString cell_text(int row, int col) const;
  // Stores a cell and tells the views; emits no cell_edited (the caller changed it).
  void set_cell_text(int row, int col, const QString& text);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // A cell editor stored a text (table coordinates).
  void cell_edited(int row, int col);

 private:
  CellTable* table_;
  CellHint cell_hint_;
  std::vector<bool> read_only_;  // by data column, 1-based
};

}  // namespace mosaicor::gui
