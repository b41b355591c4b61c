// What the BACnet and SNMP table windows share through their dialog helper: the row limits
// (Insert Row on a full table, a pasted block longer than the table), the question before
// edits are discarded, and resizing. Each behaviour runs on both windows.
#include <QClipboard>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolTip>
#include <QHelpEvent>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_grid.h"
#include "gui/common/message_box.h"
#include "gui/main/main_window.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/gui/table_windows_fixture.h"
#include "tests/support/test_support.h"
#include "core/common/strings.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui::test {
namespace {

// One table window as the tests drive it: its first table's grid and that table's key
// column (a text column that ends the table when empty).
struct Window {
  const char* name;
  TableDialog* dialog;
  CellGrid* grid;
  int key_col;
  int rows;
  int position_col;  // a drop-down list of 0..1023, followed by the start bit's list 0..7
};

class TableWindowsTest : public TableWindowsFixture {
 protected:
  std::vector<Window> windows() {
    auto* bacnet = &bacnet_window;
    auto* snmp = &snmp_window;
    return {{"BACnet", bacnet, &bacnet->read_grid(), read_col::Address, 512, read_col::Position},
            {"SNMP", snmp, &snmp->grid(SnmpTable::Read), snmp_read_col::Community_Name, 256, snmp_read_col::Position}};
  }
  void press(QWidget& window, const char* button) { control<QPushButton>(window, button)->click(); }
  const FakeMessageBoxes::Box& last_box() {
    static const FakeMessageBoxes::Box none{"none", {}};
    return boxes.shown.empty() ? none : boxes.shown.back();
  }
};

TEST_F(TableWindowsTest, FullTableRefusesInsertRowAndAPasteSaysWhatItLeftOut) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    CellTable& table = w.grid->table();
    table.set_cell(1, w.key_col, "first");
    table.set_cell(w.rows, w.key_col, "last");
    w.grid->set_current_cell(1, w.key_col);
    press(*w.dialog, "Btn_InsRow");
    EXPECT_EQ(last_box().kind, "error");
    EXPECT_EQ(last_box().text, "The table is full: its last row holds data. Delete a row before inserting one.");
    EXPECT_EQ(table.cell(1, w.key_col), "first");
    EXPECT_EQ(table.cell(w.rows, w.key_col), "last");
    // With the last row free again, Insert Row goes ahead without a word.
    table.set_cell(w.rows, w.key_col, "");
    const std::size_t before = boxes.shown.size();
    press(*w.dialog, "Btn_InsRow");
    EXPECT_EQ(boxes.shown.size(), before);
    EXPECT_EQ(table.cell(2, w.key_col), "first");

    // 900 rows pasted from row 6: the rows down to the last one take what fits, the rest
    // are counted.
    QString block;
    for (int i = 0; i < 900; ++i) block += QStringLiteral("name%1\n").arg(i);
    w.grid->set_current_cell(6, w.key_col);
    w.grid->paste_text(block);
    EXPECT_EQ(table.cell(w.rows, w.key_col), "name" + std::to_string(w.rows - 6));
    EXPECT_EQ(last_box().kind, "information");
    EXPECT_EQ(last_box().text, QStringLiteral("%1 rows of the pasted block did not fit into the table and were left out.")
                                   .arg(900 - (w.rows - 5)));
    w.dialog->hide();
  }
}

TEST_F(TableWindowsTest, CancelEscapeAndCloseAskBeforeDiscardingEdits) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    press(*w.dialog, "Btn_Cancel");  // nothing edited: no question
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(w.dialog->isVisible());

    for (const std::string how : {"typed", "cell", "tick"}) {
      SCOPED_TRACE(how);
      boxes.shown.clear();
      w.dialog->show();
      if (how == "typed") {  // as the user types: the key opens the editor, Enter stores
        w.grid->set_current_cell(1, w.key_col);
        QTest::keyClick(w.grid, Qt::Key_X);
        auto* editor = w.grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(w.grid->table().cell(1, w.key_col), std::string("x"));
      } else if (how == "cell") {
        w.grid->model()->setData(w.grid->cell_model()->cell_index(1, w.key_col), QStringLiteral("typed"));
      } else {
        w.grid->toggle_check_box(1, 1);
      }
      boxes.answers = {false, false, false, true};
      press(*w.dialog, "Btn_Cancel");
      EXPECT_TRUE(w.dialog->isVisible());
      QTest::keyClick(w.dialog, Qt::Key_Escape);
      EXPECT_TRUE(w.dialog->isVisible());
      w.dialog->close();  // the title-bar close
      EXPECT_TRUE(w.dialog->isVisible());
      ASSERT_EQ(boxes.shown.size(), 3u);
      for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.kind, "question");
        EXPECT_EQ(box.text, "Do you want to close the tables without saving changes?");
      }
      press(*w.dialog, "Btn_Cancel");  // Yes: closed, nothing saved
      EXPECT_FALSE(w.dialog->isVisible());
      EXPECT_EQ(w.dialog->result(), QDialog::Rejected);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PROJECTS/P/BACnet_Master_Access.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PROJECTS/P/SNMP_Trap.xml"));
}

// Text typed into a cell and not yet stored (the editor still open) is an edit like any
// other: the title bar's close asks before discarding it, and OK saves it.
TEST_F(TableWindowsTest, TextInAnOpenCellEditorIsNeitherLostOnCloseNorOnOk) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    w.grid->set_current_cell(1, w.key_col);
    QTest::keyClick(w.grid, Qt::Key_X);  // the key opens the editor; no Enter
    ASSERT_NE(w.grid->viewport()->findChild<QLineEdit*>(), nullptr);
    boxes.answers = {false};
    w.dialog->close();  // the title-bar close
    EXPECT_TRUE(w.dialog->isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Do you want to close the tables without saving changes?");
    EXPECT_EQ(w.grid->table().cell(1, w.key_col), "x");

    // Typed again over the stored text and OK straight away (a click moves no focus out of
    // the editor): the new text is what OK checks.
    QTest::keyClick(w.grid, Qt::Key_Y);
    ASSERT_NE(w.grid->viewport()->findChild<QLineEdit*>(), nullptr);
    boxes.shown.clear();
    press(*w.dialog, "Btn_OK");
    // (a line edit replaces the text, the SNMP community's editable list adds to it)
    const std::string stored = w.grid->table().cell(1, w.key_col);
    EXPECT_TRUE(stored == "y" || stored == "xy") << stored;
    EXPECT_FALSE(boxes.shown.empty()) << "the row holds only its key: validation names it";
    boxes.answers = {true};
    press(*w.dialog, "Btn_Cancel");
    EXPECT_FALSE(w.dialog->isVisible());
  }
}

// Ctrl+Z undoes each action as one step (a typed cell, a pasted block, an inserted row) and
// Ctrl+Y does it again; the document saved after undoing everything is the one loaded.
TEST_F(TableWindowsTest, CtrlZUndoesEachActionAndCtrlYRedoesIt) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.dialog));
    w.dialog->activateWindow();
    CellTable& table = w.grid->table();
    const std::string loaded = table.data_snapshot();
    const auto ctrl = [&](Qt::Key key) {
      QTest::keyClick(w.grid, key, Qt::ControlModifier);
      QCoreApplication::processEvents();
    };

    w.grid->set_current_cell(1, w.key_col);  // typed, stored with Enter
    QTest::keyClick(w.grid, Qt::Key_A);
    auto* editor = w.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.cell(1, w.key_col) == "a"; }, 2000));
    QApplication::clipboard()->setText(QStringLiteral("p1\np2\np3\n"));  // a block, Ctrl+V
    w.grid->set_current_cell(2, w.key_col);
    ctrl(Qt::Key_V);
    ASSERT_EQ(table.cell(4, w.key_col), "p3");
    const std::string pasted = table.data_snapshot();
    w.grid->set_current_cell(1, 1);
    press(*w.dialog, "Btn_InsRow");
    QCoreApplication::processEvents();
    ASSERT_EQ(table.cell(2, w.key_col), "a");

    ctrl(Qt::Key_Z);
    EXPECT_TRUE(table.data_snapshot() == pasted) << "the inserted row is gone";
    ctrl(Qt::Key_Z);
    EXPECT_EQ(table.cell(2, w.key_col), "");
    EXPECT_EQ(table.cell(1, w.key_col), "a");
    ctrl(Qt::Key_Z);
    EXPECT_TRUE(table.data_snapshot() == loaded);
    EXPECT_FALSE(w.dialog->undo()) << "nothing before the loaded tables";
    ctrl(Qt::Key_Y);
    EXPECT_EQ(table.cell(1, w.key_col), "a");
    ctrl(Qt::Key_Y);
    EXPECT_TRUE(table.data_snapshot() == pasted);
    // The grid shows what the table holds.
    EXPECT_EQ(w.grid->model()->data(w.grid->cell_model()->cell_index(4, w.key_col)).toString(), QStringLiteral("p3"));
    boxes.answers = {true};
    press(*w.dialog, "Btn_Cancel");
    EXPECT_EQ(boxes.shown.size(), 1u) << "undone or not, edits are asked about";
  }
}

// Ctrl+D fills down (a selection from its top cell, one cell from the one above), Ctrl+F
// finds the next cell and filters the rows without changing the table, a header's Sort
// reorders the rows in use and says the positions stay; Ctrl+Z takes a fill or a sort back.
TEST_F(TableWindowsTest, FillDownFindFilterAndSort) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.dialog));
    w.dialog->activateWindow();
    CellTable& table = w.grid->table();
    CellGrid& grid = *w.grid;
    const auto at = [&](int r, int c) { return grid.cell_model()->cell_index(r, c); };
    grid.set_current_cell(1, w.key_col);  // typed as pastes: each one step
    grid.paste_text(QStringLiteral("delta\nalpha\ncharlie\nbravo\n"));
    grid.set_current_cell(1, w.position_col);
    grid.paste_text(QStringLiteral("7"));

    grid.selectionModel()->select(QItemSelection(at(1, w.position_col), at(4, w.position_col)),
                                  QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(table.cell(r, w.position_col), "7") << r;
    grid.set_current_cell(5, w.key_col);
    QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(table.cell(5, w.key_col), "bravo") << "one cell: the text of the cell above";
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table.cell(5, w.key_col), "");
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table.cell(4, w.position_col), "") << "the fill was one step";
    EXPECT_EQ(table.cell(1, w.position_col), "7");

    // Find: Ctrl+F opens the box, Enter goes to the next cell holding the text.
    const std::string before = table.data_snapshot();
    grid.set_current_cell(1, 1);
    QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
    auto* find = control<QLineEdit>(*w.dialog, "E_Find");
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    find->setText(QStringLiteral("AR"));  // in "charlie" only, letter case aside
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(grid.current_data_row(), 3);
    EXPECT_EQ(grid.current_data_col(), w.key_col);
    find->setText(QStringLiteral("a"));
    w.dialog->set_filter(true);
    for (int r = 1; r <= 4; ++r) EXPECT_FALSE(grid.isRowHidden(r - 1)) << r;  // every key holds an "a"
    EXPECT_TRUE(grid.isRowHidden(5 - 1));
    find->setText(QStringLiteral("alp"));
    EXPECT_TRUE(grid.isRowHidden(1 - 1));
    EXPECT_FALSE(grid.isRowHidden(2 - 1));
    EXPECT_TRUE(table.data_snapshot() == before) << "the filter changes no cell";
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(w.dialog->isVisible()) << "Escape in the find box closes the box only";
    EXPECT_FALSE(find->isVisible());
    for (int r = 1; r <= 6; ++r) EXPECT_FALSE(grid.isRowHidden(r - 1)) << r;
    find->setText(QStringLiteral("nowhere"));
    EXPECT_FALSE(w.dialog->find_next());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "No cell of this table holds \"nowhere\".");

    // Sort by the key column: the rows in use move whole, each with its own position.
    boxes.shown.clear();
    grid.set_current_cell(3, w.position_col);  // charlie's
    grid.paste_text(QStringLiteral("12"));
    w.dialog->sort_rows(w.key_col);
    const char* sorted[] = {"alpha", "bravo", "charlie", "delta"};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(table.cell(r, w.key_col), sorted[r - 1]) << r;
    EXPECT_EQ(table.cell(3, w.position_col), "12");
    EXPECT_EQ(table.cell(4, w.position_col), "7");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Rows 1 to 4 sorted by "))) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("keeps its own Position")));
    EXPECT_TRUE(w.dialog->undo());
    EXPECT_EQ(table.cell(1, w.key_col), "delta");

    boxes.answers = {true};
    press(*w.dialog, "Btn_Cancel");
  }
}

// A row typed below the first row with a blank key cell would vanish on OK: OK says so,
// leads to that row and keeps the window open; emptied, the tables save.
TEST_F(TableWindowsTest, OkRefusesRowsBelowTheFirstBlankKeyRowAndLeadsToThem) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    CellTable& table = w.grid->table();
    table.set_cell(4, w.position_col, "12");
    w.grid->set_current_cell(1, 1);
    press(*w.dialog, "Btn_OK");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              texts::tr_filled(texts::own::kRowsBelowGap, {"4", "1", std::string(trim(table.column(w.key_col).header))}));
    EXPECT_TRUE(w.dialog->isVisible());
    EXPECT_EQ(w.grid->current_data_row(), 4);
    EXPECT_EQ(w.grid->current_data_col(), w.key_col);

    table.set_cell(4, w.position_col, "");
    press(*w.dialog, "Btn_OK");
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(w.dialog->isVisible());
    EXPECT_EQ(w.dialog->result(), QDialog::Accepted);
  }
}

// Position and start bit are lists: a paste leaves a cell whose value the list does not
// offer as it was and says how many were refused.
TEST_F(TableWindowsTest, PasteRefusesValuesOutsideAListCellAndCountsThem) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    CellTable& table = w.grid->table();
    table.set_cell(1, w.position_col, "5");
    w.grid->set_current_cell(1, w.position_col);
    w.grid->paste_text("abc\t9\n2000\t1\n1023\t7\n");
    EXPECT_EQ(table.cell(1, w.position_col), "5");
    EXPECT_EQ(table.cell(1, w.position_col + 1), "");
    EXPECT_EQ(table.cell(2, w.position_col), "");
    EXPECT_EQ(table.cell(2, w.position_col + 1), "1");
    EXPECT_EQ(table.cell(3, w.position_col), "1023");
    EXPECT_EQ(table.cell(3, w.position_col + 1), "7");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    // Each refused value named by its cell.
    const std::string position = std::string(trim(table.column(w.position_col).header));
    const std::string bit = std::string(trim(table.column(w.position_col + 1).header));
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              "3 values of the pasted block are not among the choices of their cells: those cells were left unchanged.\n"
              "row 1, " + position + ": \"abc\"\nrow 1, " + bit + ": \"9\"\nrow 2, " + position + ": \"2000\"");
    w.dialog->hide();
  }
}

// A single value pasted over a selection fills every selected cell; texts cut to their
// column's length and values past the last column are counted and named by row and column.
TEST_F(TableWindowsTest, PasteFillsASelectionAndNamesWhatItCutOrLeftOut) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    boxes.shown.clear();
    w.dialog->show();
    CellTable& table = w.grid->table();
    CellGrid& grid = *w.grid;
    const auto at = [&](int r, int c) { return grid.cell_model()->cell_index(r, c); };
    grid.selectionModel()->select(QItemSelection(at(2, w.position_col), at(5, w.position_col)),
                                  QItemSelectionModel::ClearAndSelect);
    grid.paste_text("12");
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(table.cell(r, w.position_col), "12") << r;
    EXPECT_EQ(table.cell(6, w.position_col), "");
    EXPECT_TRUE(boxes.shown.empty());

    // Values past the last shown column.
    int last = table.column_count() - 1;
    while (grid.isColumnHidden(last - 1)) --last;
    grid.set_current_cell(1, last);
    grid.paste_text("end\textra\tmore\n");
    EXPECT_EQ(table.cell(1, last), "end");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              "2 values of the pasted block lay past the last column and were left out:\nrow 1: 2 value(s) after " +
                  std::string(trim(table.column(last).header)));

    // A text longer than its column takes (the SNMP tables' names; the BACnet texts have no limit).
    int text_col = 1;
    while (text_col < table.column_count() &&
           (grid.isColumnHidden(text_col - 1) || table.column(text_col).max_length <= 0 ||
            table.column(text_col).kind == ColumnKind::List))
      ++text_col;
    if (text_col < table.column_count()) {
      const auto length = static_cast<std::size_t>(table.column(text_col).max_length);
      const std::string too_long(length + 3, 'k');
      grid.set_current_cell(3, text_col);
      grid.paste_text(QString::fromStdString(too_long));
      EXPECT_EQ(table.cell(3, text_col), too_long.substr(0, length));
      ASSERT_EQ(boxes.shown.size(), 2u);
      EXPECT_EQ(boxes.shown[1].text.toStdString(),
                "1 texts of the pasted block were longer than their column takes and were cut:\nrow 3, " +
                    std::string(trim(table.column(text_col).header)));
    }
    w.dialog->hide();
  }
}

// Resized or maximised, the grid takes the room and every button keeps its distance from
// the edges it stands at; the EDE import window does the same.
TEST_F(TableWindowsTest, WindowsResizeAndTheGridTakesTheRoom) {
  auto* ede = &import_window;
  struct Resizable {
    QDialog* window;
    QWidget* grid;
    const char* left_button;
  };
  std::vector<Resizable> all;
  for (const Window& w : windows()) all.push_back({w.dialog, w.grid, "Btn_InsRow"});
  all.push_back({ede, &ede->grid(), "Btn_Select_All"});
  for (const Resizable& r : all) {
    SCOPED_TRACE(r.window->objectName().toStdString());
    r.window->show();
    // The table windows open filling the screen, the import window at its designed size;
    // none gets smaller than designed.
    const QSize designed = r.window->size();
    EXPECT_GE(designed.width(), r.window->minimumWidth());
    EXPECT_GE(designed.height(), r.window->minimumHeight());
    EXPECT_GT(r.window->maximumWidth(), designed.width());
    EXPECT_TRUE(r.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QWidget* ok = control<QPushButton>(*r.window, "Btn_OK");
    QWidget* left = control<QPushButton>(*r.window, r.left_button);
    const QRect ok_before = ok->geometry(), left_before = left->geometry();
    const QSize grid_before = r.grid->size();

    r.window->resize(designed + QSize(300, 200));
    QTRY_COMPARE(r.grid->size(), grid_before + QSize(300, 200));
    EXPECT_EQ(ok->geometry(), ok_before.translated(300, 200));
    EXPECT_EQ(left->geometry(), left_before.translated(0, 200));
    r.window->hide();
  }
}

// A Mnemonic longer than its column shows its whole text as the cell's tooltip (the byte
// map's findings lead here); a text that fits shows none.
TEST_F(TableWindowsTest, ACutCellShowsItsWholeTextAsATooltip) {
  const QString long_text = QStringLiteral("Boiler return temperature of the north wing plant room, lower level, primary circuit");
  const std::pair<Window, int> mnemonics[] = {{windows()[0], read_col::Mnemonic},
                                              {windows()[1], snmp_read_col::Mnemonic}};
  for (const auto& [w, col] : mnemonics) {
    SCOPED_TRACE(w.name);
    w.dialog->show();
    CellGrid& grid = *w.grid;
    const auto tooltip_at = [&](int row) {
      const QModelIndex index = grid.cell_model()->cell_index(row, col);
      grid.scrollTo(index);
      const QPoint at = grid.visualRect(index).center();
      QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
      QApplication::sendEvent(grid.viewport(), &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    ASSERT_TRUE(grid.model()->setData(grid.cell_model()->cell_index(1, col), long_text));
    ASSERT_TRUE(grid.model()->setData(grid.cell_model()->cell_index(2, col), QStringLiteral("P1")));
    ASSERT_LT(grid.columnWidth(grid.cell_model()->cell_index(1, col).column()),
              grid.fontMetrics().horizontalAdvance(long_text));
    EXPECT_EQ(tooltip_at(1), long_text);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    EXPECT_EQ(tooltip_at(2), QString());
    w.dialog->hide();
  }
}

// The windows die with the main window, shown or not (so does a test's window that fails
// halfway): their tables go first, and the grids must not touch them while the dialog hides
// (an open cell editor loses the focus then and stores its text).
TEST_F(TableWindowsTest, AWindowDestroyedWhileShownWithAnOpenEditorTouchesNoTable) {
  const auto destroy_while_editing = [](std::unique_ptr<TableDialog> dialog, CellGrid& grid, int key_col) {
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    grid.setFocus();
    grid.set_current_cell(1, key_col);
    grid.edit(grid.currentIndex());
    const auto editor = [&grid] {  // a line edit or an editable list, inside the grid
      QWidget* focus = QApplication::focusWidget();
      return focus && focus != &grid && grid.isAncestorOf(focus) ? focus : nullptr;
    };
    QTRY_VERIFY(editor());
    QTest::keyClicks(editor(), "typed");
    dialog.reset();
  };
  TFImportEDEFile import;
  auto bacnet = std::make_unique<TFBACnetAccess>(ws, import);
  CellGrid& bacnet_grid = bacnet->read_grid();
  destroy_while_editing(std::move(bacnet), bacnet_grid, read_col::Address);
  auto snmp = std::make_unique<TFSNMP_Trap_Access>(ws, copied_row);
  CellGrid& snmp_grid = snmp->grid(SnmpTable::Read);
  destroy_while_editing(std::move(snmp), snmp_grid, snmp_read_col::Community_Name);
}

// The main window stays fixed.
TEST_F(ShellFixture, TheMainWindowKeepsItsSize) {
  start();
  EXPECT_EQ(app->main_window().minimumSize(), app->main_window().maximumSize());
}

// The first showing fills the screen the window opens on; where it stood when it closed is
// kept in the settings (window_places), written at the program's end.
TEST_F(TableWindowsTest, WindowsOpenFillingTheScreenAndKeepTheirPlace) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    w.dialog->show();
    const QRect room = w.dialog->screen()->availableGeometry();
    EXPECT_GT(w.dialog->width(), room.width() * 9 / 10);
    EXPECT_GT(w.dialog->height(), room.height() * 8 / 10);
    EXPECT_TRUE(room.contains(w.dialog->geometry().topLeft()));  // (a screen smaller than designed: no smaller)
    w.dialog->setGeometry(QRect(room.topLeft() + QPoint(40, 50), w.dialog->minimumSize() + QSize(100, 80)));
    const QRect moved = w.dialog->geometry();
    w.dialog->hide();
    const auto& places = ws.window_places;
    const auto kept = places.find(w.dialog->objectName().toStdString());
    ASSERT_NE(kept, places.end());
    EXPECT_EQ(kept->second, window_geometry_text({moved.x(), moved.y(), moved.width(), moved.height()}));
    w.dialog->show();
    EXPECT_EQ(w.dialog->geometry(), moved) << "a later showing keeps where it was";
    w.dialog->hide();
  }
}

// In a longer language every button of the window still shows its whole caption (German
// "Mit SNMP verbinden..." was cut), and the bottom-left row's buttons do not run into one another.
TEST_F(TableWindowsTest, ButtonCaptionsFitInEveryShippedLanguage) {
  for (const char* language : {"Deutsch", "Italiano"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(texts::table().Load_Language_File(
        mosaicor::test::data_path(std::string("../../languages/") + language + ".lng").string()));
    for (const Window& w : windows()) {
      SCOPED_TRACE(w.name);
      w.dialog->Set_Lang();
      w.dialog->show();
      std::vector<QRect> placed;
      for (QPushButton* button : w.dialog->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        // OK and Cancel keep to the right edge, which a small screen brings near the row.
        if (button->objectName() == "Btn_OK" || button->objectName() == "Btn_Cancel") continue;
        for (const QRect& other : placed) EXPECT_FALSE(other.intersects(button->geometry())) << button->text().toStdString();
        placed.push_back(button->geometry());
      }
      w.dialog->hide();
    }
  }
  texts::table().Load_Default_Texts();
}

// The message boxes' titles come from the text table: German boxes say "Fehler",
// "Information" and "Bestätigen", not the English words.
TEST_F(TableWindowsTest, MessageBoxTitlesFollowTheLanguage) {
  ASSERT_TRUE(texts::table().Load_Language_File(
      mosaicor::test::data_path("../../languages/Deutsch.lng").string()));
  set_message_boxes(nullptr);  // the real boxes
  QWidget parent;
  std::vector<QString> titles;
  const auto close_next = [&titles] {
    QTimer::singleShot(0, [&titles] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        titles.push_back(box->windowTitle());
        box->reject();
      }
    });
  };
  close_next();
  message_boxes().error(&parent, QStringLiteral("e"));
  close_next();
  message_boxes().information(&parent, QStringLiteral("i"));
  close_next();
  message_boxes().question(&parent, QStringLiteral("q"));
  set_message_boxes(&boxes);
  texts::table().Load_Default_Texts();
  EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Fehler"), QStringLiteral("Information"),
                                          QString::fromUtf8("Bestätigen")}));
}

}  // namespace
}  // namespace mosaicor::gui::test
