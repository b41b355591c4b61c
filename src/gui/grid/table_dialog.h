#pragma once
#include <QDialog>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/editors/cell_place.h"
#include "core/common/result.h"
#include "gui/common/localized_window.h"

// `TableDialog` is what the BACnet and SNMP access windows share:
// title panel, two tabs with a `CellGrid` each, Insert Row / Delete Row at the bottom left (more
// with `add_row_button(name)`, placed after them), OK / Cancel at the bottom right. A window
// implements `FormShow()` (called on every showing), `validate(CellPlace&)`, `save()`,
// `delete_question(row)`, `key_column(tab)`, `rows_past_end(CellPlace&)` and, when it has one,
// `save_question()`; it calls `mark_changed()` after an edit the grids do not report (its own row
// buttons, imports). The helper then gives every such window the same behaviour: resizable (the
// grids take the room, buttons keep to their edges: `make_resizable_window` and `EdgeAnchors` in
// `gui/common/edge_anchors.h`; the first showing fills the screen, later ones stand where the
// window closed: `keep_place_in(ws.window_places)`, saved with the settings), Ctrl+Z / Ctrl+Y over
// `Table_History` (`editors/table_history.h`, snapshots of both tables, one step per
// `mark_changed`), Ctrl+D, Ctrl+F (`editors/table_find.h`) and a header's Sort rows
// (`editors/table_sort.h`), Insert Row refused on a full table, a paste that runs past the last
// row or brings values a list cell does not offer reported, OK refusing rows below a table's end
// and leading to the first, OK leading to the cell of a validation error, OK warning of rows past
// byte 1023 and of rows of one side that meet (go on or back to the row), and Cancel / Escape /
// the title-bar close asking before edits are discarded; the text of a cell editor still open is
// stored first (`commit_open_editors`), so it counts as an edit and OK checks it. A window opened narrower than designed (a small or scaled screen) stays
// wide enough for OK and Cancel beside the button row. `CellDelegate` paints each check box with
// no style object: the Windows style animates a box from what it last drew for its object, and
// the view's one object made every cell show its neighbour's state.

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mosaicor {
class CellTable;
class Table_History;
struct ByteMap;
}

namespace mosaicor::gui {

class CellGrid;
class EdgeAnchors;

// What the two table windows (BACnet access, SNMP access) share: the title panel, two tabs
// with one grid each, the row buttons at the bottom left (Insert Row, Delete Row, then the
// window's own), OK and Cancel at the bottom right, and the behaviour around them:
// - the window opens at its designed size and may be resized or maximised; the grids take
//   the room, the buttons keep their distances from the edges they stand at;
// - Insert Row on the table in front refuses while its last row holds data, and a pasted
//   block that runs past the last row says how many rows were left out;
// - Delete Row asks first;
// - OK validates, shows the first failure and makes the cell it names current, asks the
//   window's question when it has one, saves and closes; before that it refuses rows that
//   hold data below the first row with a blank key cell (they would be lost) and leads to
//   the first, and warns about rows past the end of the shared array and rows of one side
//   that meet (go on or go back);
// - a paste refuses values that a drop-down list cell does not offer, cuts texts to their
//   column's length and leaves out values past the last column, and names each such cell;
// - Cancel, Escape and the title-bar close ask before discarding edits, counting the text
//   of a cell editor still open;
// - Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z) undo and redo each action on the tables (an edit, a
//   paste, a row inserted or deleted, an import, a sort, a fill), up to Table_History's
//   bound; Ctrl+D fills down; Ctrl+F finds and filters; a header's menu sorts the rows.
class TableDialog : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  // Object names of the window's controls (tests find controls by them).
  struct Names {
    const char* window;
    const char* tabs;
    const char* pages[2];
    const char* grids[2];
  };

  ~TableDialog() override;
  // Loads the tables when the window is shown.
  virtual void FormShow() = 0;
  void Btn_OKClick();
  void Btn_InsRowClick();
  void Btn_DelRowClick();
  // Closes without saving, asking first when the tables were edited since the showing.
  void reject() override;

  // Where the window keeps its place between starts (the workspace's window_places, saved
  // with the settings): shown where it last closed, or, the first time, filling the screen
  // it opens on.
  void keep_place_in(std::map<std::string, std::string>& places) { places_ = &places; }

  // True once the tables were edited since the window was shown.
  bool is_changed() const { return changed_; }

  // Ctrl+Z / Ctrl+Y: the tables one action back or forward again (false: no step).
  bool undo();
  bool redo();
  // Ctrl+F: the find box at the tabs' top right; Enter in it makes the next cell of the
  // table in front holding its text current; with its box ticked only the rows holding it
  // show (the table is not changed). Escape closes it and shows every row again.
  void open_find();
  bool find_next();
  void set_filter(bool on);
  // Sorts the rows in use of the table in front by column `col` (one undo step) and says
  // that every row keeps its bytes of the shared array.
  void sort_rows(int col);

 protected:
  TableDialog(const Names& names, int client_width, QWidget* parent);

  // Creates the two grids over the window's tables (call once, from the constructor).
  void set_tables(CellTable& first, CellTable& second);
  // A button of the bottom-left row, after the ones placed before it.
  QPushButton* add_row_button(const char* name);
  // A line of `height` pixels across the window between the tabs and the buttons (the tabs
  // give up the room).
  void add_line_above_buttons(QWidget* line, int height);

  // Checks the tables; the failure's message is what the error box shows, `where` the cell
  // it names (row 0: none).
  virtual Status validate(CellPlace& where) = 0;
  // The key column of a table (0 first tab, 1 second): a table ends at its first row
  // whose key cell is blank.
  virtual int key_column(int tab) const = 0;
  // The warning for rows that would run past the end of the shared array, with the first
  // such row's cell in `where`; empty when there is none.
  virtual std::string rows_past_end(CellPlace& where) const = 0;
  // rows_past_end for the map of the window's tables: the warning, and the Position cell
  // (column `read_position_col` or `write_position_col`) of the first row it names.
  static std::string rows_past_end_of(const ByteMap& map, CellPlace& where, int read_position_col,
                                      int write_position_col);
  // The warning for rows of one side that meet (a BACnet read row filling the bytes a
  // BACnet write row sends), with the Position cell of the first reading row in `where`;
  // empty when there is none.
  virtual std::string own_side_rows(CellPlace& where) const = 0;
  // own_side_rows for the map of the window's tables.
  static std::string own_side_rows_of(const ByteMap& map, CellPlace& where, int read_position_col,
                                      int write_position_col);
  // After a check box of a table (tab 0 or 1) changed, before the change becomes an undo
  // step: what the window does on a tick (renumbering, say).
  virtual void check_box_changed(int tab, int col) {}
  // A question to ask before saving; empty when there is nothing to ask.
  virtual QString save_question() const { return {}; }
  // Writes the document; a failure leaves the old one.
  virtual Status save() = 0;
  // The question Delete Row asks for a row (from 1).
  virtual std::string delete_question(int row) const = 0;

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Hidden columns and widths from the tables, fresh cells, data cell (1, 1) current.
  void show_tables();
  // Call after an edit the grids do not see (row buttons of the window, imports): also one
  // step of undo.
  void mark_changed();
  // Call after the window saved its document itself (no edit is left to discard, and undo
  // goes back no further than this save).
  void mark_saved();
  // Stores what an open cell editor holds, in both grids: before OK, Cancel or a close decides.
  void commit_open_editors();
  // Validates; on a failure shows its message, makes the cell it names current and gives false.
  bool check_tables();
  CellGrid& grid_of(int tab) { return *grids_[tab]; }
  // 0 for the first tab, 1 for the second.
  int current_tab() const;
  void set_current_tab(int tab);
  CellGrid& front_grid() { return *grids_[current_tab()]; }
  QTabWidget* tabs() const { return tabs_; }

  QLabel* L_SW_Desc_;
  QPushButton* Btn_OK_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_DelRow_;
  QPushButton* Btn_InsRow_;

 private:
  void show_rows_left_out(int rows);
  // One box for what a paste left out or cut: each kind counted, its cells named by row and
  // column.
  void show_paste_losses(const CellGrid& grid);
  // Makes a cell of a table current and gives its grid the focus.
  void lead_to(const CellPlace& where);
  // Refuses OK while a row below the first blank key row holds data; false then.
  bool check_rows_after_gap();
  // Lays out the bottom-left row: a button whose caption (in the language loaded) needs more
  // than the designed width widens, and the ones after it move.
  void fit_row_buttons();

  EdgeAnchors* anchors_;
  int designed_width_;
  QTabWidget* tabs_;
  QWidget* pages_[2];
  CellGrid* grids_[2] = {nullptr, nullptr};
  const char* grid_names_[2];
  std::vector<QPushButton*> row_buttons_;
  bool changed_ = false;
  std::unique_ptr<Table_History> history_;
  std::map<std::string, std::string>* places_ = nullptr;
  bool placed_ = false;  // placed once this run; later showings keep where it was
  void take_place();
  QWidget* find_bar_ = nullptr;
  QLineEdit* E_Find_ = nullptr;
  QCheckBox* CB_Filter_ = nullptr;
  void make_find_bar();
  void apply_filter();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // After undo or redo: the grids show the tables again.
  void show_restored();
};

}  // namespace mosaicor::gui
