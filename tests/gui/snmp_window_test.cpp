// The SNMP access window: what only the window does on top of the core tables (showing,
// buttons, copy flags across tabs, OK with its validation box, the main window's step).
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>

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

using namespace snmp_read_col;
namespace wcol = snmp_write_col;

// Three read rows and one write row with distinct Descriptions. Read row 2 is disabled and lacks
// the On_ attributes, Time and Conversion, which exercises the defaults; rows 1 and 3 are enabled,
// which gives the row numbers a gap to skip.
constexpr const char* kDocument =
    "<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"N\" "
    "Time=\"\" Position=\"10\" Bit=\"0\" NumBits=\"16\" Description=\"temp1\" IP_Address=\"192.168.2.10\" "
    "Conversion=\"None\" Mnemonic=\"Boiler temperature\"/>"
    "<row Enable=\"N\" Community_Name=\"Public\" Type=\"String\" Position=\"20\" Bit=\"0\" NumBits=\"8\" "
    "Description=\"name1\" IP_Address=\"192.168.2.10\" Mnemonic=\"Plant name\"/>"
    "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"Int\" On_Change=\"N\" On_Command=\"Y\" On_Timer=\"Y\" "
    "Time=\"5000\" Position=\"30\" Bit=\"2\" NumBits=\"1\" Description=\"alarm1\" IP_Address=\"192.168.2.11\" "
    "Conversion=\"Float\" Mnemonic=\"Pump alarm\"/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write>"
    "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"Int\" Position=\"100\" Bit=\"0\" NumBits=\"16\" "
    "Description=\"setpoint\" Conversion=\"None\" Mnemonic=\"Set point\"/>"
    "</SNMP_Trap_Write></SNMP_Trap>";

// The SNMP table window over a workspace whose configuration "P" is active; the copied row
// is the buffer the program's table windows share.
class SnmpWindowTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    activate_project(ws, "P");
    write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
  }
  TFSNMP_Trap_Access& window() { return snmp_window; }
  CellTable& read() { return window().tables().read; }
  CellTable& write_table() { return window().tables().write; }
  void press(const char* button) { control<QPushButton>(window(), button)->click(); }
  void show_tab(int index) { control<QTabWidget>(window(), "PC_SNMP")->setCurrentIndex(index); }
  std::string document() { return mosaicor::test::read_file(dir.path() / "PROJECTS/P/SNMP_Trap.xml"); }
  QString row_number(CellGrid& grid, int row) {
    return grid.model()->headerData(row - 1, Qt::Vertical).toString();
  }

  CopiedRow copied_row;
  TFSNMP_Trap_Access snmp_window{ws, copied_row};
};

TEST_F(SnmpWindowTest, ShowingStartsAgainFromTheDocument) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  window().show();
  CellGrid& grid = window().grid(SnmpTable::Read);
  EXPECT_EQ(read().cell(1, Mnemonic), "Boiler temperature");
  EXPECT_EQ(read().cell(2, On_Timer), "N");        // missing attributes take the window defaults
  EXPECT_EQ(read().cell(2, Conversion), "None");
  EXPECT_EQ(read().cell(4, Enable), "Y");          // the initial rows
  EXPECT_EQ(write_table().cell(1, wcol::Description), "setpoint");
  EXPECT_EQ(row_number(grid, 1), "1");
  EXPECT_EQ(row_number(grid, 2), "");              // disabled rows take no number
  EXPECT_EQ(row_number(grid, 3), "2");
  EXPECT_FALSE(grid.isColumnHidden(Conversion - 1));
  // The Mnemonic column has 130 while Conversion is visible and 230 once it is hidden, checked
  // again after the map type changes.
  EXPECT_EQ(grid.columnWidth(Mnemonic - 1), 130);

  // Edits and a tab change, then Cancel: the next showing has the document again, on the
  // tab last used, and with map type 0 without the Conversion columns.
  read().set_cell(1, Mnemonic, "edited");
  // Leaves the write tab as the last one used, which the second showing has to restore.
  show_tab(1);
  press("Btn_Cancel");
  write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
  window().show();
  EXPECT_EQ(read().cell(1, Mnemonic), "Boiler temperature");
  EXPECT_EQ(window().visible_table(), SnmpTable::Write);
  EXPECT_TRUE(grid.isColumnHidden(Conversion - 1));
  EXPECT_TRUE(window().grid(SnmpTable::Write).isColumnHidden(wcol::Conversion - 1));
  EXPECT_EQ(grid.columnWidth(Mnemonic - 1), 230);
  EXPECT_EQ(grid.model()->headerData(Mnemonic - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
            "Insert a Description of SNMP Trap");
  EXPECT_TRUE(boxes.shown.empty());
  window().hide();
}

TEST_F(SnmpWindowTest, UnreadableDocumentIsReported) {
  // Well-formed up to the point where it stops: the closing tags are absent, so parsing fails.
  write("PROJECTS/P/SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
  window().show();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  // The table still holds its initial rows after the error, so the window remains usable.
  EXPECT_EQ(read().cell(1, Enable), "Y");
  window().hide();
}

TEST_F(SnmpWindowTest, EnableClickRenumbersTheRows) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  CellGrid& grid = window().grid(SnmpTable::Read);
  const QModelIndex enable = grid.cell_model()->cell_index(1, Enable);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(enable).center());
  EXPECT_EQ(read().cell(1, Enable), "N");
  EXPECT_EQ(row_number(grid, 1), "");
  EXPECT_EQ(row_number(grid, 3), "1");
  // Another check box leaves the numbers alone.
  grid.toggle_check_box(4, On_Change);
  EXPECT_EQ(row_number(grid, 4), "2");
  // Undo takes back each tick whole, the numbering with it.
  EXPECT_TRUE(window().undo());
  EXPECT_EQ(row_number(grid, 4), "2");
  EXPECT_TRUE(window().undo());
  EXPECT_EQ(read().cell(1, Enable), "Y");
  EXPECT_EQ(row_number(grid, 1), "1");
  EXPECT_EQ(row_number(grid, 3), "2");
  EXPECT_FALSE(window().undo());
  window().hide();
}

TEST_F(SnmpWindowTest, InsertAndDeleteWorkOnTheCurrentRowOfTheVisibleTab) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  window().show();
  CellGrid& grid = window().grid(SnmpTable::Read);
  // Both row buttons act on this cell's row, and it has to stay current through the insert and the
  // two deletes.
  grid.set_current_cell(2, Mnemonic);
  press("Btn_InsRow");
  // The inserted row is blank, unlike the initial rows, whose Enable is "Y". It pushes "Plant
  // name" from row 2 to 3 and "Pump alarm" from 3 to 4.
  EXPECT_EQ(read().cell(2, Enable), "");
  EXPECT_EQ(read().cell(3, Mnemonic), "Plant name");
  // Read through the model as well, to prove that the view follows the table.
  EXPECT_EQ(grid.model()->data(grid.cell_model()->cell_index(3, Mnemonic)).toString(), "Plant name");
  EXPECT_EQ(write_table().cell(1, wcol::Mnemonic), "Set point");

  // One answer is used per box: the first delete is declined, the second confirmed.
  boxes.answers = {false, true};
  press("Btn_DelRow");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Are you sure to delete the Row number 2");
  EXPECT_EQ(read().cell(3, Mnemonic), "Plant name");
  press("Btn_DelRow");
  // Deleting the blank row undoes the shift, so rows 2 and 3 are as in the document again.
  EXPECT_EQ(read().cell(2, Mnemonic), "Plant name");
  EXPECT_EQ(read().cell(3, Mnemonic), "Pump alarm");

  show_tab(1);
  // Each grid has its own current cell, so the insert works on the write table and must leave the
  // read table alone.
  window().grid(SnmpTable::Write).set_current_cell(1, wcol::Mnemonic);
  press("Btn_InsRow");
  EXPECT_EQ(write_table().cell(2, wcol::Mnemonic), "Set point");
  EXPECT_EQ(read().cell(2, Mnemonic), "Plant name");
  window().hide();
}

TEST_F(SnmpWindowTest, PasteNeedsACopyInTheSameTableDuringTheShowing) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  window().show();
  window().grid(SnmpTable::Read).set_current_cell(1, Type);
  press("Btn_CopyRow");
  show_tab(1);
  window().grid(SnmpTable::Write).set_current_cell(2, wcol::Type);
  press("Btn_PasteRow");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Error!!! Copy a valid row before Paste it");
  EXPECT_EQ(write_table().cell(2, wcol::Community_Name), "");

  // Back on the read tab the copy counts: row 4 is free, row 3 asks before overwriting.
  show_tab(0);
  CellGrid& grid = window().grid(SnmpTable::Read);
  grid.set_current_cell(4, Type);
  press("Btn_PasteRow");
  EXPECT_EQ(read().cell(4, Mnemonic), "Boiler temperature");
  grid.set_current_cell(3, Type);
  boxes.answers = {false};
  press("Btn_PasteRow");
  EXPECT_EQ(boxes.shown.back().text, "Row Already used. Do you want to overwrite the values?");
  EXPECT_EQ(read().cell(3, Mnemonic), "Pump alarm");

  // A new showing forgets the copy, though the shared buffer still holds the row.
  window().hide();
  window().show();
  window().grid(SnmpTable::Read).set_current_cell(5, Type);
  press("Btn_PasteRow");
  EXPECT_EQ(boxes.shown.back().text, "Error!!! Copy a valid row before Paste it");
  EXPECT_FALSE(copied_row.empty());
  window().hide();
}

TEST_F(SnmpWindowTest, OkIsStoppedByTheFirstValidationMessage) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  // Kept so that the refused OK can be shown to leave the file byte for byte as it was.
  const std::string before = document();
  window().show();
  // A String counts whole bytes, and start bit 3 breaks the rule that it must begin at bit 0.
  read().set_cell(1, Type, "String");
  read().set_cell(1, Bit, "3");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error row 1!! [SNMP Read] Start Bit must be 0 if Type is String");
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(document(), before);

  // Fixed; row 2's empty Community Name now ends the table, so OK refuses while rows 2 and
  // 3 still hold data that would be neither examined nor saved.
  read().set_cell(1, Bit, "0");
  // Valid for the String row 1, so the next refusal cannot come from this row.
  read().set_cell(1, NumBits, "4");
  // A single space counts as empty, so blank input cannot hide the end of the table.
  read().set_cell(2, Community_Name, " ");
  // Out of range on purpose: the message must be about the gap at row 2, not about this value,
  // since the rows below the gap are not validated.
  read().set_cell(3, NumBits, "99");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 2u);
  // The header is trimmed because the message takes the column title without its padding.
  EXPECT_EQ(boxes.shown[1].text.toStdString(),
            texts::tr_filled(texts::own::kRowsBelowGap, {"2", "2", std::string(trim(read().column(Community_Name).header))}));
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().grid(SnmpTable::Read).current_data_row(), 2);
  EXPECT_EQ(window().grid(SnmpTable::Read).current_data_col(), Community_Name);
  // With rows 2 and 3 cleared nothing lies below the end of the table, so the next OK goes
  // through.
  read().clear_row(2);
  read().clear_row(3);
  press("Btn_OK");
  // The count is unchanged, so the accepted OK showed no further box.
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(window().result(), QDialog::Accepted);
  const std::string saved = document();
  EXPECT_NE(saved.find("Type=\"String\""), std::string::npos);
  // Row 3 was cleared before saving, so its Mnemonic must be gone, while the untouched write row
  // is still there.
  EXPECT_EQ(saved.find("Pump alarm"), std::string::npos);
  EXPECT_NE(saved.find("Mnemonic=\"Set point\""), std::string::npos);
}

// The message stays as it is; the tab, row and column of the failing rule become current.
TEST_F(SnmpWindowTest, ValidationErrorMakesTheNamedCellCurrent) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  window().show();
  // The error is in the read table, so starting from the write tab makes the switch back visible.
  show_tab(1);
  // Row 3 is an Int, for which the limit is 32; 40 breaks just this one rule.
  read().set_cell(3, NumBits, "40");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error row 3!! [SNMP Read] Num Bits/Bytes must be between 1 and 32 bits");
  EXPECT_EQ(window().visible_table(), SnmpTable::Read);
  EXPECT_EQ(window().grid(SnmpTable::Read).current_data_row(), 3);
  EXPECT_EQ(window().grid(SnmpTable::Read).current_data_col(), NumBits);
  window().hide();
}

// Two rows with the same Description: the message names no row, the window leads to the
// second of the pair (here in the other table).
TEST_F(SnmpWindowTest, EqualDescriptionsLeadToTheSecondRow) {
  write("PROJECTS/P/SNMP_Trap.xml", kDocument);
  window().show();
  // Read row 3 already uses "alarm1". The read table is taken before the write table, so write row
  // 1 is the second of the pair.
  write_table().set_cell(1, wcol::Description, "alarm1");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error!! The Descriptions must be all differents");
  EXPECT_EQ(window().visible_table(), SnmpTable::Write);
  EXPECT_EQ(window().grid(SnmpTable::Write).current_data_row(), 1);
  EXPECT_EQ(window().grid(SnmpTable::Write).current_data_col(), wcol::Description);
  window().hide();
}

// The window as the main window's step opens it.
class SnmpFromMainWindow : public ShellFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    start();
    activate_project(main().workspace(), "P");
    write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
  }
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  TFSNMP_Trap_Access& window() { return app->snmp_access(); }
};

TEST_F(SnmpFromMainWindow, MainWindowStepOpensTheWindowWithTheTableOptions) {
  main().workspace().jump_next_field = true;
  bool opened = false;
  on_next_modal([&](QDialog& dialog) {
    opened = dialog.objectName() == "TFSNMP_Trap_Access";
    CellGrid& grid = window().grid(SnmpTable::Read);
    grid.set_current_cell(1, Mnemonic);
    QTest::keyClick(grid.viewport(), Qt::Key_Return);
    EXPECT_EQ(grid.current_data_row(), 2);  // Mnemonic is the last column: on to row 2
    EXPECT_EQ(grid.current_data_col(), 1);
    dialog.reject();
  });
  main().Btn_Click(control<QPushButton>(main(), "Btn_SNMP_Trap"));
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace mosaicor::gui::test

namespace mosaicor::gui::test {
namespace {

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// Pictures of both tabs for docs/screenshots (scripts/screenshots.sh runs this under Xvfb
// with MOSAICOR_SCREENSHOT_DIR set; without it the test is skipped).
class SnmpScreenshots : public SnmpWindowTest {
 protected:
  void SetUp() override {
    const std::string out = screenshot_folder();
    out_ = out;
    SnmpWindowTest::SetUp();
  }
  void take(const std::string& file) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QTest::qWait(100);
    ASSERT_TRUE(window().grab().save(QString::fromStdString((std::filesystem::path(out_) / file).string())));
  }
  std::string out_;
};

// Builds one read row whose remaining values follow from i: rows 3, 6 and 9 are Private, and row 5
// gets position 20 and an address ending in 22. Time is filled only when the timer flag is "Y".
// Texts are inserted without escaping, so they must not contain quotes, ampersands or angle
// brackets.
std::string read_row(int i, const char* enable, const char* type, const char* timer, const char* bits,
                     const char* conversion, const char* mnemonic) {
  return "<row Enable=\"" + std::string(enable) + "\" Community_Name=\"" + (i % 3 ? "Public" : "Private") +
         "\" Type=\"" + type + "\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"" + timer + "\" Time=\"" +
         (std::string(timer) == "Y" ? "60000" : "") + "\" Position=\"" + std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"" +
         bits + "\" Description=\"point" + std::to_string(i) + "\" IP_Address=\"192.168.2." +
         std::to_string(20 + i % 3) + "\" Conversion=\"" + conversion + "\" Mnemonic=\"" + mnemonic + "\"/>";
}

std::string plant_document();

TEST_F(SnmpScreenshots, BothTabs) {
  write("PROJECTS/P/SNMP_Trap.xml", plant_document());
  window().show();
  take("snmp-read.png");
  show_tab(1);
  take("snmp-write.png");
  window().hide();
}

// The editing keys at work: Ctrl+F with its filter, Ctrl+D over a selection, then Ctrl+Z.
TEST_F(SnmpScreenshots, FindFillDownAndUndo) {
  write("PROJECTS/P/SNMP_Trap.xml", plant_document());
  window().show();
  window().activateWindow();
  CellGrid& grid = window().grid(SnmpTable::Read);
  window().open_find();  // Ctrl+F
  auto* find = control<QLineEdit>(window(), "E_Find");
  find->setText(QStringLiteral("boiler"));
  control<QCheckBox>(window(), "CB_Filter")->setChecked(true);
  take("table-find.png");
  QTest::keyClick(find, Qt::Key_Escape);

  using namespace snmp_read_col;  // Ctrl+D over Conversion of rows 1-7, then Ctrl+Z
  const auto at = [&](int r, int c) { return grid.cell_model()->cell_index(r, c); };
  grid.selectionModel()->select(QItemSelection(at(1, Conversion), at(7, Conversion)), QItemSelectionModel::ClearAndSelect);
  grid.fill_down();
  take("table-fill-down.png");
  window().undo();
  take("table-undo.png");
  window().hide();
}

// Nine read rows and five write rows of a plant room.
std::string plant_document() {
  const char* names[] = {"Boiler flow temperature", "Boiler return temperature", "Pump P1 running",
                         "Pump P1 alarm",           "Outdoor temperature",       "Plant name",
                         "Heat meter energy",       "Valve V3 position",         "Burner hours"};
  std::string xml = "<SNMP_Trap><SNMP_Trap_Read>";
  for (int i = 1; i <= 9; ++i) {
    const bool text = i == 6;
    xml += read_row(i, i == 8 ? "N" : "Y", text ? "String" : "Int", i % 4 == 0 ? "Y" : "N", text ? "12" : "16",
                    i % 2 ? "Float * 10" : "None", names[i - 1]);
  }
  xml += "</SNMP_Trap_Read><SNMP_Trap_Write>";
  const char* setpoints[] = {"Flow set point", "Pump P1 start", "Valve V3 command", "Night mode", "Plant label"};
  for (int i = 1; i <= 5; ++i)
    xml += "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"" + std::string(i == 5 ? "String" : "Int") +
           "\" Position=\"" + std::to_string(200 + i * 2) + "\" Bit=\"0\" NumBits=\"" + (i == 5 ? "10" : "16") +
           "\" Description=\"cmd" + std::to_string(i) + "\" Conversion=\"" + (i == 1 ? "Float * 100" : "None") +
           "\" Mnemonic=\"" + setpoints[i - 1] + "\"/>";
  xml += "</SNMP_Trap_Write></SNMP_Trap>";
  return xml;
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
