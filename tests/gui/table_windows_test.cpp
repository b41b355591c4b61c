// What the BACnet and SNMP table windows share through their dialog helper: the row limits
// (Insert Row on a full table, a pasted block longer than the table), the question before
// edits are discarded, and resizing. Each behaviour runs on both windows.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_grid.h"
#include "gui/main/main_window.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/gui_fixture.h"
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

// Both table windows over a workspace whose configuration "P" is active.
class TableWindowsTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    activate_project(ws, "P");
    write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType></ParGen>");
  }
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

  // Both table windows (the BACnet one with its import window), as the program creates them.
  TFImportEDEFile import_window;
  TFBACnetAccess bacnet_window{ws, import_window};
  CopiedRow copied_row;
  TFSNMP_Trap_Access snmp_window{ws, copied_row};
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
    EXPECT_EQ(boxes.shown[0].text,
              "3 values of the pasted block are not among the choices of their cells: those cells were left unchanged.");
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
    const QSize designed = r.window->size();
    EXPECT_EQ(r.window->minimumSize(), designed);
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

// The main window stays fixed.
TEST_F(ShellFixture, TheMainWindowKeepsItsSize) {
  start();
  EXPECT_EQ(app->main_window().minimumSize(), app->main_window().maximumSize());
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

}  // namespace
}  // namespace mosaicor::gui::test
