#pragma once
#include <QList>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

#include "core/editors/cell_table.h"
#include "gui/grid/cell_table_model.h"

// `CellGrid` (a `QTableView`) shows a core `CellTable` for every table
// window; the table stays the only store. Every row/column number of its interface is a table
// coordinate (data rows and columns from 1).
// - `grid->set_table(&table)` once (applies hidden columns and widths, current cell (1, 1)); after
//   a core operation on the table (`Insert_Row`, loading...) call `grid->refresh()`; after changing
//   `ColumnDef::hidden` / `width` call `apply_hidden_columns()` / `apply_column_widths()`.
// - Editors follow `ColumnDef::kind`, made on demand: Text (line edit, `max_length`), List
//   (drop-down), Combo (editable), CheckBox (no editor: a click on the box or Space toggles it,
//   stored "Y"/"N"; the box shows a tick where the column's `ColumnDef::says_yes` says yes).
//   `set_read_only_column(col, true)` for columns that take no edit, tick or paste.
// - Header row = row 0 (tooltips from `ColumnDef::hint`), row-number column = column 0 (its row 0
//   text in the corner). Per-cell tooltips: `set_cell_hint([](int row, int col) -> QString {...})`.
// - Options: `set_jump_next_field(ws.jump_next_field)` (Enter runs `Jump_Next_Field`, also out of
//   an open editor), `set_auto_size_columns(ws.auto_size_columns)` (header double click sizes the
//   column, `should_auto_size`).
// - `current_data_row()` / `current_data_col()` (1 when nothing is current), `set_current_cell`.
// - Signals: `cell_clicked(row, col)`, `cell_edited(row, col)` (an editor stored a text),
//   `check_box_toggled(row, col, checked)`, `header_double_clicked(col)`, `block_pasted(top, left,
//   bottom, right)`. `set_check_box_veto([](int row, int col, bool checked) { return allowed; })`
//   is asked before any tick changes (click, Space, paste); a refused tick keeps the cell.
// - Ctrl+C copies the selected block as tab-separated text; Ctrl+V (or `paste_text(tsv)`) fills the
//   shown columns from the top-left selected cell, row by row, clipped to the table (the rows cut
//   off come out in `paste_rows_left_out(rows)`), cut to `max_length`; check-box cells take "Y" for
//   "Y"/"y" and "N" otherwise; a drop-down list cell takes only one of its items (or a blank) and
//   keeps its text otherwise (counted in `paste_values_refused(values)`). A block (tab or line
//   break) pasted into an open cell editor, a list's included (the filter watches the combo box,
//   which hands its keys to its line edit past any filter), goes to this paste from the editor's
//   own cell (`paste_text_at(row, col, tsv)`), whatever is selected, instead of into the one cell.
//   One value pasted over a selection of several cells fills each. What a paste refused, cut or
//   left past the last column is in `paste_losses()` by cell (`paste_left_out_named()`); the
//   table windows name those cells in one box. Validation on OK stays the only check of the other
//   values.
// - Keys typed into a drop-down list spell the item to pick ("20" picks 20); Enter, Tab or leaving
//   the cell stores it, a mouse pick stores at once.

namespace mosaicor::gui {

class CellDelegate;

// The editing grid of the table windows over a core CellTable: a fixed header row (the
// table's row 0, with the column hints as tooltips), a fixed row-number column (the
// table's column 0, its header in the corner), one editor per column kind created on
// demand, check boxes toggled by a click on the box or by Space, hidden columns that keep
// their values, Enter jumping to the next field and header double clicks sizing a column
// while their options are on, and spreadsheet copy and paste of blocks as tab-separated
// text (Ctrl+C / Ctrl+V).
//
// Every row and column number of this interface is a table coordinate: data rows and
// data columns count from 1.
class CellGrid : public QTableView {
  Q_OBJECT
 public:
  // A value of the last paste that did not land whole, with its cell (table coordinates).
  enum class PasteLoss { NotAChoice, Cut, PastLastColumn };
  struct PasteLossCell {
    PasteLoss kind = PasteLoss::NotAChoice;
    int row = 0;
    int col = 0;     // PastLastColumn: the last shown column, the values came after it
    QString value;   // NotAChoice: the value refused; PastLastColumn: how many values
  };
  // Asked before a check box changes (by a click, Space or a paste); false keeps the box.
  using CheckBoxVeto = std::function<bool(int row, int col, bool checked)>;

  explicit CellGrid(QWidget* parent = nullptr);

  // Shows `table` (kept by the caller for the grid's lifetime); applies its hidden columns
  // and widths and makes data cell (1, 1) current.
  void set_table(CellTable* table);
  // Lets go of the table (about to die before the grid): the grid shows an empty table of
  // its own and never reads the old one again.
  void release_table();
  CellTable& table() const { return model_->table(); }
  CellTableModel* cell_model() const { return model_; }

  // Call after the table changed behind the grid (core row operations, loading).
  void refresh();
  // Hides and shows the view's columns as the table's ColumnDef::hidden says.
  void apply_hidden_columns();
  // Gives every column its ColumnDef::width.
  void apply_column_widths();

  // Stores the text of an open cell editor and closes it (as Enter would, without moving
  // on); nothing when no editor is open. Call before any decision that reads the table.
  void commit_open_editor();

  // The current cell; row 1 / column 1 when there is none.
  int current_data_row() const;
  int current_data_col() const;
  void set_current_cell(int row, int col);

  // The table options of the software options window.
  void set_jump_next_field(bool on) { jump_next_field_ = on; }
  void set_auto_size_columns(bool on) { auto_size_columns_ = on; }
  void set_check_box_veto(CheckBoxVeto veto) { veto_ = std::move(veto); }
  void set_cell_hint(CellTableModel::CellHint hint) { model_->set_cell_hint(std::move(hint)); }
  void set_read_only_column(int col, bool read_only) { model_->set_read_only_column(col, read_only); }

  // Toggles a check box as a click does (veto, store "Y"/"N", check_box_toggled).
  void toggle_check_box(int row, int col);

  // The selected block as tab-separated text: the bounding rectangle of the selection
  // over the shown columns, unselected cells inside it empty.
  QString selection_text() const;
  // Fills the cells from the top-left selected cell (or the current one) with a
  // tab-separated block, row by row over the shown columns, clipped to the table (the rows
  // cut off are counted in paste_rows_left_out).
  // Read-only columns are skipped, texts are cut to the column's maximum length and
  // check-box cells take "Y" for a text "Y" (any case) and "N" for any other. A drop-down
  // list cell takes only one of its items (or a blank, which empties it); any other value
  // leaves the cell as it was and is counted in paste_values_refused.
  void paste_text(const QString& text);
  // A single value pasted over a selection of several cells fills each of them, as a
  // spreadsheet does.
  // The same from cell (row, col), whatever is selected: a block pasted into an open cell
  // editor starts at the editor's own cell.
  void paste_text_at(int row, int col, const QString& text);
  // What the last paste left out or cut, cell by cell, in row order; paste_values_refused
  // and paste_values_cut count these, paste_left_out_named says there are some.
  const std::vector<PasteLossCell>& paste_losses() const { return losses_; }
  // True while a paste stores its cells (its check_box_toggled signals are part of it).
  bool is_pasting() const { return pasting_; }
  // Ctrl+D: each selected column takes the text of its top selected cell in the selected
  // cells below it (with one cell selected, the text of the cell above), by the paste's
  // rules; one paste as the signals go.
  void fill_down();
  // Shows only the rows for which `shown` is true (all rows for an empty function); the
  // table is not changed.
  void filter_rows(const std::function<bool(int row)>& shown);
  // The same through the clipboard.
  void copy_selection();
  void paste_clipboard();

 signals:
  void cell_clicked(int row, int col);
  void cell_edited(int row, int col);
  void check_box_toggled(int row, int col, bool checked);
  void header_double_clicked(int col);
  // A paste changed the block from (top, left) to (bottom, right).
  void block_pasted(int top, int left, int bottom, int right);
  // A pasted block ran past the last row: this many of its rows found no row.
  void paste_rows_left_out(int rows);
  // This many values of a pasted block were not among their list cell's items.
  void paste_values_refused(int values);
  // After a paste that left out or cut any value: paste_losses() names them.
  void paste_left_out_named();
  // The header's menu asked to sort the rows by column `col`.
  void sort_requested(int col);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void header_double_click(int section);
  void jump_next_field();
  // Stores a check box's new state unless vetoed; true when stored.
  bool set_check_box(int row, int col, bool checked);
  void paint_corner(QWidget* corner);
  // Stores one pasted value in a cell as the paste rules say; a loss goes to losses_.
  void paste_value(int row, int col, const QString& value);
  // Ends a paste: selects the block, emits what the paste changed and left out.
  void finish_paste(const QItemSelection& block, int top, int left, int bottom, int right, int rows_left_out);
  // Ctrl+V in an open editor with a block (tabs or line breaks) on the clipboard.
  void paste_block_from_editor(QWidget* editor, int row, int col);

  CellTableModel* model_ = nullptr;
  CellDelegate* delegate_ = nullptr;
  CellTable placeholder_{1, {}};
  bool jump_next_field_ = false;
  bool auto_size_columns_ = false;
  CheckBoxVeto veto_;
  std::vector<PasteLossCell> losses_;
  bool pasting_ = false;
};

}  // namespace mosaicor::gui
