// The BACnet access window: what only the window does on top of the core tables (showing
// from the documents, the buttons on the table in front, OK with its validation box and
// the key cell, Import EDE through the import window, the main window's step).
#include <QHeaderView>
#include <QUrl>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_grid.h"
#include "gui/main/main_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_support.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/editors/table_maps.h"
#include "core/mapping/own_side.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui::test {
namespace {

using namespace read_col;
namespace wcol = write_col;

std::string read_row(const std::string& address, const std::string& type, const std::string& instance,
                     const std::string& mnemonic) {
  return "<row Enable=\"Y\" IP_Address_Slave_ID=\"" + address + "\" Object_Type=\"" + type + "\" Instance=\"" +
         instance + "\" Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" "
         "Destination_Network=\"\" Destination_Length=\"\" Destination_Address=\"\" PollTime=\"1000\" "
         "MaxError=\"0\" Position=\"" + instance + "0\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"" +
         mnemonic + "\"/>";
}

// Three read rows (the second one disabled and wrong) and one write row; the write row
// leaves out its flags, which then take the window defaults.
const std::string kDocument =
    "<BACnet_Master_Access><BACnet_Read>" + read_row("10", "Analog Input", "1", "Boiler temperature") +
    "<row Enable=\"N\" IP_Address_Slave_ID=\"10\" Object_Type=\"nonsense\" Instance=\"-5\" Mnemonic=\"Spare\"/>" +
    read_row("11", "Binary Input", "3", "Pump alarm") +
    "</BACnet_Read><BACnet_Write>"
    "<row Enable=\"Y\" IP_Address_Slave_ID=\"10\" Object_Type=\"Analog Value\" Data_Type=\"Real\" Instance=\"7\" "
    "Property=\"Present Value (85)\" Priority=\"8\" NumByte=\"4\" PollTime=\"1000\" MaxError=\"0\" Position=\"100\" "
    "StartBit=\"0\" Mnemonic=\"Set point\"/>"
    "</BACnet_Write></BACnet_Master_Access>";

class BACnetWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    start();
    activate_project(main().workspace(), "P");
    par_gen(1, 0);
  }
  void par_gen(int bacnet_type, int map_type) {
    write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>" + std::to_string(bacnet_type) +
                                       "</BACnet_Master_Type><SNMP_MapType>" + std::to_string(map_type) +
                                       "</SNMP_MapType></ParGen>");
  }
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  TFBACnetAccess& window() {
    auto* found = &app->bacnet_access();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  CellTable& read() { return window().tables().read; }
  CellTable& write_table() { return window().tables().write; }
  void press(const char* button) { control<QPushButton>(window(), button)->click(); }
  void show_tab(int index) { control<QTabWidget>(window(), "PageControl1")->setCurrentIndex(index); }
  std::string document() { return mosaicor::test::read_file(dir.path() / "PROJECTS/P/BACnet_Master_Access.xml"); }
  static QString header(CellGrid& grid, int col) { return grid.model()->headerData(col - 1, Qt::Horizontal).toString(); }
  static QString tooltip(CellGrid& grid, int row, int col) {
    return grid.model()->data(grid.cell_model()->cell_index(row, col), Qt::ToolTipRole).toString();
  }
};

TEST_F(BACnetWindowTest, ShowingStartsAgainFromTheDocuments) {
  write("PROJECTS/P/BACnet_Master_Access.xml", kDocument);
  window().show();
  CellGrid& g1 = window().read_grid();
  CellGrid& g2 = window().write_grid();
  EXPECT_EQ(read().cell(1, Mnemonic), "Boiler temperature");
  EXPECT_EQ(read().cell(2, Enable), "N");
  EXPECT_EQ(read().cell(2, ObjectType), "nonsense");
  EXPECT_EQ(read().cell(4, Enable), "Y");  // the empty rows
  EXPECT_EQ(read().cell(4, Address), "");
  EXPECT_EQ(write_table().cell(1, wcol::OnTimer), "N");  // absent attributes: window defaults
  EXPECT_EQ(write_table().cell(1, wcol::Conversion), "None");
  EXPECT_EQ(header(g1, Address), "Slave ID");
  EXPECT_EQ(header(g2, wcol::Address), "Slave ID");
  for (int col : {Swap, FloatToInt, MoltFactor}) EXPECT_TRUE(g1.isColumnHidden(col - 1)) << col;
  for (int col : {wcol::Swap, wcol::IntToFloat, wcol::MoltFactor}) EXPECT_TRUE(g2.isColumnHidden(col - 1)) << col;
  EXPECT_FALSE(g1.isColumnHidden(Conversion - 1));  // map type 0 shows the conversion
  EXPECT_EQ(g1.columnWidth(Conversion - 1), 345);
  EXPECT_EQ(g2.columnWidth(wcol::Conversion - 1), 104);
  // The NByte hint of the read table: 4 bytes for an analog present value, 1 for a binary one.
  EXPECT_EQ(tooltip(g1, 1, NByte), "4");
  EXPECT_EQ(tooltip(g1, 3, NByte), "1");
  EXPECT_EQ(tooltip(g1, 1, Instance), "");
  EXPECT_EQ(tooltip(g2, 1, wcol::NByte), "");
  EXPECT_TRUE(boxes.shown.empty());

  // Edits on the write tab, then Cancel; without ParGen.xml the next showing says so once,
  // opens as BACnet/IP without conversion, on the read tab and with the document again.
  read().set_cell(1, Mnemonic, "edited");
  show_tab(1);
  press("Btn_Cancel");
  std::filesystem::remove(dir.path() / "PROJECTS/P/ParGen.xml");
  window().show();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Select the BACnet Type in the \"Set Communication\" section");
  EXPECT_EQ(read().cell(1, Mnemonic), "Boiler temperature");
  EXPECT_EQ(&window().active_grid(), &g1);
  EXPECT_EQ(header(g1, Address), "IP Address");
  EXPECT_TRUE(g1.isColumnHidden(Conversion - 1));
  EXPECT_TRUE(g2.isColumnHidden(wcol::Conversion - 1));
  window().hide();

  // Another BACnet type hides the address columns.
  par_gen(3, 1);
  window().show();
  EXPECT_TRUE(g1.isColumnHidden(Address - 1));
  EXPECT_TRUE(g2.isColumnHidden(wcol::Address - 1));
  window().hide();
}

TEST_F(BACnetWindowTest, InsertAndDeleteWorkOnTheCurrentRowOfTheTabInFront) {
  write("PROJECTS/P/BACnet_Master_Access.xml", kDocument);
  window().show();
  CellGrid& g1 = window().read_grid();
  g1.set_current_cell(2, Mnemonic);
  press("Btn_InsRow");
  EXPECT_EQ(read().cell(2, Enable), "");  // a new row shows an unticked box
  EXPECT_EQ(read().cell(3, Mnemonic), "Spare");
  EXPECT_EQ(g1.model()->data(g1.cell_model()->cell_index(4, Mnemonic)).toString(), "Pump alarm");

  boxes.answers = {false, true};
  g1.set_current_cell(1, Mnemonic);
  press("Btn_DelRow");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[0].text, "Are you sure to delete the Row number 1");
  EXPECT_EQ(read().cell(1, Mnemonic), "Boiler temperature");
  press("Btn_DelRow");
  EXPECT_EQ(read().cell(1, Enable), "");
  EXPECT_EQ(read().cell(3, Mnemonic), "Pump alarm");
  EXPECT_EQ(read().cell(512, Enable), "");  // the last row empties, its number stays
  EXPECT_EQ(read().cell(512, 0), "512");

  show_tab(1);
  window().write_grid().set_current_cell(1, wcol::Mnemonic);
  press("Btn_InsRow");
  EXPECT_EQ(write_table().cell(2, wcol::Mnemonic), "Set point");
  EXPECT_EQ(read().cell(3, Mnemonic), "Pump alarm");  // the read table is left alone
  window().hide();
}

TEST_F(BACnetWindowTest, OkValidatesAndSavesTheRowsBeforeTheFirstEmptyKeyCell) {
  write("PROJECTS/P/BACnet_Master_Access.xml", kDocument);
  const std::string before = document();
  window().show();
  read().set_cell(3, Instance, "-1");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error in Read, row 3!! Instance must be between 0 and 4294967295");
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(document(), before);

  // An empty row 2 ends the table: the rows below would be neither checked nor saved, so
  // OK says so, leads to the first of them and stays open.
  window().read_grid().set_current_cell(2, Address);
  press("Btn_InsRow");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].kind, "error");
  EXPECT_EQ(boxes.shown[1].text.toStdString(),
            texts::tr_filled(texts::own::kRowsBelowGap, {"3", "2", std::string(trim(read().column(Address).header))}));
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().read_grid().current_data_row(), 3);
  EXPECT_EQ(document(), before);
  // Emptied, the rows below the gap go; the document keeps the rows before it.
  read().clear_row(3);
  read().clear_row(4);
  press("Btn_OK");
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(window().result(), QDialog::Accepted);
  const std::string saved = document();
  EXPECT_NE(saved.find("Boiler temperature"), std::string::npos);
  EXPECT_EQ(saved.find("Spare"), std::string::npos);
  EXPECT_EQ(saved.find("Pump alarm"), std::string::npos);
  EXPECT_NE(saved.find("Set point"), std::string::npos);
}

// A row that runs past byte 1023 is no error but a warning that names it: No goes back to
// its Position, Yes saves.
TEST_F(BACnetWindowTest, OkWarnsOfARowPastTheEndOfTheArray) {
  std::string row = read_row("10", "Analog Input", "1", "Boiler temperature");
  row.replace(row.find("Position=\"10\""), 13, "Position=\"1022\"");
  write("PROJECTS/P/BACnet_Master_Access.xml",
        "<BACnet_Master_Access><BACnet_Read>" + row + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
  const std::string before = document();
  window().show();
  read().set_cell(1, Mnemonic, "Boiler");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[0].text,
            "Read row 1 \"Boiler\" runs past byte 1023, the end of the shared array (1 row(s) in all).\n\n"
            "Save all the same? No goes back to the row.");
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().read_grid().current_data_row(), 1);
  EXPECT_EQ(window().read_grid().current_data_col(), Position);
  EXPECT_EQ(document(), before);

  boxes.answers = {true};
  press("Btn_OK");
  EXPECT_FALSE(window().isVisible());
  EXPECT_NE(document().find("Position=\"1022\""), std::string::npos);
}

// A write row on the bytes a read row fills (typed by hand over an imported row): OK names
// both rows and says what it does; No leads to the reading row's Position, Yes saves.
TEST_F(BACnetWindowTest, OkWarnsOfRowsOfOneSideThatMeet) {
  write("PROJECTS/P/BACnet_Master_Access.xml", kDocument);  // read row 1 fills bytes 10-13
  const std::string before = document();
  window().show();
  write_table().set_cell(1, wcol::Position, "12");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  const std::string text = boxes.shown[0].text.toStdString();
  EXPECT_EQ(text.rfind(texts::tr(texts::own::kOwnSideWarning), 0), 0u) << text;
  EXPECT_NE(text.find("\nOwn side: Read row 1 \"Boiler temperature\" fills bytes 12-13, which Write row 1 \"Set "
                      "point\" reads\n\nSave all the same? No goes back to the row."),
            std::string::npos)
      << text;
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(&window().active_grid(), &window().write_grid());
  EXPECT_EQ(window().write_grid().current_data_row(), 1);
  EXPECT_EQ(window().write_grid().current_data_col(), wcol::Position);
  EXPECT_EQ(document(), before);

  boxes.answers = {true};
  press("Btn_OK");
  EXPECT_FALSE(window().isVisible());
  EXPECT_NE(document().find("Position=\"12\""), std::string::npos);
}

// The message stays as it is; the tab, row and column of the failing rule become current.
TEST_F(BACnetWindowTest, ValidationErrorMakesTheNamedCellCurrent) {
  write("PROJECTS/P/BACnet_Master_Access.xml", kDocument);
  window().show();
  write_table().set_cell(1, wcol::Priority, "99");
  press("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error in Write, row 1!! Priority must be between 0 and 16");
  EXPECT_EQ(&window().active_grid(), &window().write_grid());
  EXPECT_EQ(window().write_grid().current_data_row(), 1);
  EXPECT_EQ(window().write_grid().current_data_col(), wcol::Priority);

  write_table().set_cell(1, wcol::Priority, "8");
  read().set_cell(3, Instance, "-1");
  press("Btn_OK");
  EXPECT_EQ(&window().active_grid(), &window().read_grid());
  EXPECT_EQ(window().read_grid().current_data_row(), 3);
  EXPECT_EQ(window().read_grid().current_data_col(), Instance);
  EXPECT_TRUE(window().isVisible());
  window().hide();
}

TEST_F(BACnetWindowTest, DocumentThatCouldNotBeShownIsReplacedOnlyAfterAsking) {
  write("PROJECTS/P/BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>");
  const std::string before = document();
  window().show();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(read().cell(1, Enable), "Y");
  boxes.answers = {false};
  press("Btn_OK");
  EXPECT_EQ(boxes.shown.back().kind, "question");
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(document(), before);
  boxes.answers = {true};
  press("Btn_OK");
  EXPECT_FALSE(window().isVisible());
  EXPECT_NE(document(), before);
}

TEST_F(BACnetWindowTest, MainWindowStepOpensTheWindow) {
  bool opened = false;
  on_next_modal([&](QDialog& dialog) {
    opened = dialog.objectName() == "TFBACnetAccess";
    dialog.reject();
  });
  main().Btn_Click(control<QPushButton>(main(), "Btn_Set_BACnet_Access"));
  EXPECT_TRUE(opened);
}

// Import EDE: the file dialog, the import window and the rows appended to both tables.
class BACnetImportTest : public BACnetWindowTest {
 protected:
  void choose(const std::string& file) {
    window().set_file_chooser([this, file](QWidget*, const std::string& start) {
      start_folders.push_back(start);
      return file;
    });
  }
  // Answers the import window with the device address `address` and OK.
  void answer_import(const QString& address) {
    on_next_modal([this, address](QDialog& dialog) {
      import_shown = dialog.objectName() == "TFImportEDEFile";
      control<QLineEdit>(dialog, "E_ID_IP")->setText(address);
      control<QPushButton>(dialog, "Btn_OK")->click();
      if (dialog.isVisible()) dialog.reject();
    });
  }
  std::vector<std::string> start_folders;
  bool import_shown = false;
};

TEST_F(BACnetImportTest, ChosenObjectsAreAppendedAfterTheFilledRows) {
  write("PROJECTS/P/BACnet_Master_Access.xml", kDocument);  // MS/TP slave IDs
  const auto fixture = mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv");
  main().workspace().ede_folder = "/start/here";
  window().show();
  choose(fixture.string());
  answer_import(QStringLiteral("12"));
  press("Btn_Import_CSV");
  EXPECT_TRUE(import_shown);
  ASSERT_EQ(start_folders.size(), 1u);
  EXPECT_EQ(start_folders[0], "/start/here");
  EXPECT_EQ(main().workspace().ede_folder, fixture.parent_path().string());

  // The fixture's Binary Value 1 goes after the three filled read rows, its position after
  // the largest Position + NByte in use (row 3: 30 + 4).
  EXPECT_EQ(read().cell(4, Address), "12");
  EXPECT_EQ(read().cell(4, ObjectType), "Binary Value");
  EXPECT_EQ(read().cell(4, Instance), "1");
  EXPECT_EQ(read().cell(4, Position), "34");
  EXPECT_EQ(read().cell(4, Mnemonic), "Test_binary_value - ");
  EXPECT_EQ(window().read_grid().model()->data(window().read_grid().cell_model()->cell_index(4, ObjectType)).toString(),
            "Binary Value");
  EXPECT_EQ(write_table().cell(2, wcol::ObjectType), "Binary Value");
  EXPECT_EQ(write_table().cell(2, wcol::Position), "104");
  EXPECT_EQ(read().cell(6, ObjectType), "Multi-State Value");
  EXPECT_EQ(write_table().cell(4, wcol::Instance), "3");
  EXPECT_TRUE(boxes.shown.empty());

  // The imported rows pass validation and reach the document.
  press("Btn_OK");
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
  EXPECT_NE(document().find("Test_binary_value"), std::string::npos);
}

TEST_F(BACnetImportTest, WrongAddressKeepsTheImportWindowOpen) {
  par_gen(1, 1);
  window().show();
  choose(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  on_next_modal([this](QDialog& dialog) {
    control<QLineEdit>(dialog, "E_ID_IP")->setText(QStringLiteral("255"));
    control<QPushButton>(dialog, "Btn_OK")->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Error!! Slave ID must be between 0 and 254");
    dialog.reject();
  });
  press("Btn_Import_CSV");
  EXPECT_EQ(read().cell(1, Address), "");  // Cancel adds nothing
}

TEST_F(BACnetImportTest, CancelledOrMissingFileImportsNothing) {
  window().show();
  main().workspace().ede_folder = "/start/here";
  choose("");
  press("Btn_Import_CSV");
  EXPECT_EQ(main().workspace().ede_folder, "/start/here");
  // A file that is gone: the folder is remembered, no import window opens.
  choose(folder("EDE/gone.csv"));
  press("Btn_Import_CSV");
  EXPECT_EQ(main().workspace().ede_folder, folder("EDE"));
  EXPECT_EQ(read().cell(1, Address), "");
  EXPECT_TRUE(boxes.shown.empty());
}

// A file without a "mandatory" line (the state texts beside an EDE export, say) gets the
// command line's message, and no import window opens.
TEST_F(BACnetImportTest, FileThatIsNoEdeExportIsRefusedWithTheMessage) {
  write("EDE/plant_StateTexts.csv", "#State texts of plant.csv\n1;Off;On\n2;Closed;Open\n");
  window().show();
  choose(folder("EDE/plant_StateTexts.csv"));
  bool opened = false;
  QTimer::singleShot(0, [&opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      dialog->reject();
    }
  });
  press("Btn_Import_CSV");
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, QString::fromStdString(folder("EDE/plant_StateTexts.csv")) +
                                     ": no \"mandatory\" line, so no objects: not an EDE file");
  EXPECT_EQ(main().workspace().ede_folder, folder("EDE"));
  EXPECT_EQ(read().cell(1, Address), "");
  window().hide();
}

// An EDE file and its folder named with letters beyond ASCII (as under C:\Users\Jürgen on
// Windows): the import window opens on it, its objects are added, its folder is remembered.
TEST_F(BACnetImportTest, NamesBeyondAsciiAreImported) {
  par_gen(1, 1);
  const std::filesystem::path folder = dir.path() / file_path("J\xC3\xBCrgen");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / file_path("S\xC3\xBC" "d.csv");
  mosaicor::test::write_file(file, mosaicor::test::read_file(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv")));
  window().show();
  choose(path_text(file));  // UTF-8, as the dialog gives it
  answer_import(QStringLiteral("12"));
  press("Btn_Import_CSV");
  EXPECT_TRUE(import_shown);
  EXPECT_EQ(read().cell(1, ObjectType), "Binary Value");
  EXPECT_EQ(main().workspace().ede_folder, path_text(folder));
  for (const auto& box : boxes.shown) EXPECT_NE(box.kind, "error") << box.text.toStdString();
  window().hide();
}

TEST_F(BACnetImportTest, ObjectsThatDoNotFitAreCounted) {
  par_gen(0, 1);
  window().show();
  for (int r = 1; r < read().row_count(); ++r) read().set_cell(r, Address, "10.0.0.1");
  for (int r = 1; r < write_table().row_count() - 1; ++r) write_table().set_cell(r, wcol::Address, "10.0.0.1");
  choose(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  answer_import(QStringLiteral("10.0.0.2"));
  press("Btn_Import_CSV");
  // The new write row sits on bytes the read rows fill: the offer to move it (No), then the count.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[1].kind, "information");
  // Every object of the file wanted a read row; the one free write row took the first
  // commandable object and the others were left out.
  EXPECT_EQ(write_table().cell(512, wcol::Address), "10.0.0.2");
  EXPECT_NE(boxes.shown[1].text.indexOf(QStringLiteral(" read row(s)")), -1);
  window().hide();
}

// No imported row runs past byte 1023: those that would are left out and counted; the new
// read and write rows that meet (each table counts its own positions) are reported too.
TEST_F(BACnetImportTest, ImportPlacesNoRowPastTheArrayAndReportsOwnSideMeetings) {
  window().show();
  read().set_cell(1, Address, "12");
  read().set_cell(1, Position, "1020");
  read().set_cell(1, NByte, "4");
  choose(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  answer_import(QStringLiteral("12"));
  press("Btn_Import_CSV");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "information");
  const QString text = boxes.shown[0].text;
  EXPECT_TRUE(text.contains(QRegularExpression("^\\d+ read row\\(s\\) and 0 write row\\(s\\) were not imported: they would "
                                               "run past byte 1023 of the shared array.")))
      << text.toStdString();
  EXPECT_EQ(read().cell(2, Address), "");  // every read row would have run past the end
  // The write rows start at 0 like the read rows did: row 1 of the read table is at 1020,
  // so none of them meets it.
  EXPECT_FALSE(text.contains("own side")) << text.toStdString();

  // Into empty tables, read and write rows take the same positions and meet: the import
  // says what that would do and offers free bytes; No keeps them there and reports them.
  boxes.shown.clear();
  read().clear();
  write_table().clear();
  answer_import(QStringLiteral("12"));
  press("Btn_Import_CSV");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_TRUE(boxes.shown[0].text.contains(QRegularExpression(
      "^\\d+ of the new write rows would sit on bytes that read rows fill: each would send its device")))
      << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(boxes.shown[1].text.contains(QRegularExpression(
      "^\\d+ of the new rows meet a row of their own side in the shared array")))
      << boxes.shown[1].text.toStdString();
  window().hide();
}

// The address box starts empty for every file (not with the device imported last, which may
// be a router) and is required; the line under the tables names the rows' device.
TEST_F(BACnetImportTest, EveryFileImportStartsWithoutAnAddressAndNamesTheRowsDevice) {
  par_gen(0, 1);
  window().show();
  choose(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  answer_import(QStringLiteral("10.0.0.1"));
  press("Btn_Import_CSV");
  EXPECT_EQ(control<QLabel>(window(), "L_Read_Now")->text(),
            QStringLiteral("Rows added for the device at 10.0.0.1: 3 read, 3 write."));

  QString address = QStringLiteral("unset");
  bool refused = false;
  boxes.shown.clear();
  on_next_modal([&](QDialog& dialog) {
    address = control<QLineEdit>(dialog, "E_ID_IP")->text();
    control<QPushButton>(dialog, "Btn_OK")->click();  // without an address
    refused = dialog.isVisible();
    dialog.reject();
  });
  press("Btn_Import_CSV");
  EXPECT_EQ(address, QString());
  EXPECT_TRUE(refused);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(read().cell(4, Address), "");
  window().hide();
}

// An EDE file dragged from a file manager and dropped on the window opens the import with
// it, as Import EDE with the file chosen does.
TEST_F(BACnetImportTest, AnEdeFileDroppedOnTheWindowOpensTheImport) {
  window().show();
  const QString file = QString::fromStdString(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  CellGrid& grid = window().read_grid();
  const QPoint middle = grid.viewport()->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  // The import opens once the drop has ended.
  on_modal_named(QStringLiteral("TFImportEDEFile"), [this](QDialog& dialog) {
    import_shown = true;
    control<QLineEdit>(dialog, "E_ID_IP")->setText(QStringLiteral("12"));
    control<QPushButton>(dialog, "Btn_OK")->click();
    if (dialog.isVisible()) dialog.reject();
  });
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return import_shown; }, 5000));
  EXPECT_EQ(read().cell(1, Address), "12");
  EXPECT_EQ(read().cell(3, ObjectType), "Multi-State Value");
  window().hide();
}

// Yes to the offer: the new write rows move to the first free bytes after the read rows, as
// Connect moves them, each named; no row of one side meets another afterwards.
TEST_F(BACnetImportTest, ImportPlacesNewWriteRowsOnFreeBytesWhenAsked) {
  window().show();
  choose(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  answer_import(QStringLiteral("12"));
  boxes.answers = {true};
  press("Btn_Import_CSV");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  const QString text = boxes.shown[1].text;
  EXPECT_TRUE(text.contains(QRegularExpression("^Write row 1 moved from byte 0 to byte \\d+"))) << text.toStdString();
  EXPECT_FALSE(text.contains("own side")) << text.toStdString();
  EXPECT_TRUE(own_side_meetings(bacnet_tables_map(window().tables())).empty());
  EXPECT_TRUE(window().is_changed());
  window().hide();
}

// Pictures for docs/screenshots (scripts/screenshots.sh runs them under Xvfb with
// MOSAICOR_SCREENSHOT_DIR set; without it they are skipped): both tabs with the objects of
// a real EDE export imported for two devices, and the import window.
class BACnetScreenshots : public BACnetImportTest {
 protected:
  void SetUp() override {
    const char* out = std::getenv("MOSAICOR_SCREENSHOT_DIR");
    if (!out) GTEST_SKIP() << "MOSAICOR_SCREENSHOT_DIR is not set";
    out_ = out;
    BACnetImportTest::SetUp();
  }
  void take(QWidget& window, const char* file) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    ASSERT_TRUE(window.grab().save(QString::fromStdString((std::filesystem::path(out_) / file).string())));
  }
  std::string out_;
};

TEST_F(BACnetScreenshots, Windows) {
  par_gen(0, 1);
  window().show();
  choose(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  on_next_modal([this](QDialog& dialog) {
    control<QLineEdit>(dialog, "E_ID_IP")->setText(QStringLiteral("192.168.2.10"));
    take(dialog, "ede-import.png");
    control<QPushButton>(dialog, "Btn_OK")->click();
  });
  press("Btn_Import_CSV");
  answer_import(QStringLiteral("192.168.2.11"));
  press("Btn_Import_CSV");
  ASSERT_EQ(read().cell(6, Address), "192.168.2.11");
  take(window(), "bacnet-read.png");
  show_tab(1);
  take(window(), "bacnet-write.png");
  // Resized: the grid shows more rows, the buttons keep to their corners.
  show_tab(0);
  window().resize(window().width(), 760);
  take(window(), "bacnet-resized.png");
  window().hide();
}

}  // namespace
}  // namespace mosaicor::gui::test
