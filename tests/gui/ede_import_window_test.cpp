// The EDE import window: the variable grid with its check boxes (the refused Write tick of
// a read-only object), the swap header double click, Select All / Unselect All and the
// device address check of OK.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/editors/ede_import.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_delegate.h"
#include "gui/grid/cell_grid.h"
#include "gui/main/main_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

using namespace ede_col;

// The standard layout: the "mandatory" line is line 7, the titles line 8, objects from
// line 9. An Analog Input (read only), a Binary Output (commandable) and a Notification
// Class object, which the import does not offer.
constexpr const char* kEde =
    "PROJECT_NAME;Plant\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;\nAUTHOR_OF_LAST_CHANGE;\n"
    "VERSION_OF_LAYOUT;2.2\n\n"
    "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;optional\n"
    "# keyname;device obj.-instance;object-name;object-type;object-instance;description;present-value-default;"
    "min-present-value;max-present-value;settable;supports COV;hi-limit;low-limit;state-text-reference;unit-code;"
    "vendor-specific-address\n"
    "AI1;100;Room temperature;0;1;Room 12;;;;;;;;;62;\n"
    "BO2;100;Pump;4;2;Pump command;;;;;;;;;;\n"
    "NC;100;Alarms;15;3;;;;;;;;;;;\n";

// The fixture starts the whole program, writes the sample file and points the program's one import
// window at it; the file is read when the window is shown. Tests then act through mouse clicks,
// buttons or the grid, and compare the cell text with the flags in variables(), which must change
// together. Grid rows count from 1 and variables() from 0, so row 2 is variables()[1]. Message
// boxes are collected in boxes.shown instead of waiting for a user. Because the window is kept
// between openings, each test closes it before it ends.
class EdeImportWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    start();
    write("ede/device.csv", kEde);
    window().EDE_File = folder("ede/device.csv");
  }
  TFImportEDEFile& window() {
    auto* found = &app->ede_import();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  CellGrid& grid() { return window().grid(); }
  QString cell(int row, int col) { return grid().cell_model()->cell_text(row, col); }
  // Clicks the middle of the box as the delegate places it, not the middle of the cell. The
  // position comes from the grid's layout, so tests wait until the window is exposed before using
  // this.
  void click_box(int row, int col) {
    const QRect rect = CellDelegate::check_rect(grid().visualRect(grid().cell_model()->cell_index(row, col)), &grid());
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, rect.center());
  }
  // Table columns count from 1 and header sections from 0, hence the minus one. The click lands
  // half a section width from the section's left edge, away from the borders where a double click
  // would mean resizing.
  void double_click_header(int col) {
    QHeaderView* header = grid().horizontalHeader();
    const int section = col - 1;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                              header->height() / 2));
  }
};

TEST_F(EdeImportWindowTest, ReadOnlyObjectRefusesTheWriteTick) {
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  // The file holds three objects and two rows appear, because the Notification Class object (type
  // 15) is left out.
  ASSERT_EQ(grid().table().data_row_count(), 2);
  EXPECT_EQ(cell(1, Name), "Room temperature");
  EXPECT_EQ(cell(1, ObjectType), "0");
  EXPECT_EQ(cell(2, Instance), "2");
  EXPECT_EQ(grid().model()->headerData(ReadSwap - 1, Qt::Horizontal).toString(), "Read Swap");
  EXPECT_EQ(cell(1, Write), "N");
  EXPECT_EQ(cell(2, Write), "Y");

  // A refused tick must leave three things in agreement: one error box naming the grid row, the
  // cell still at "N", and the variable's write flag still false.
  click_box(1, Write);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Error line 1!! The Variable is only in read");
  EXPECT_EQ(cell(1, Write), "N");
  EXPECT_FALSE(window().variables()[0].write);

  // The commandable object takes the tick away; the other boxes store their flags; what
  // the file says cannot be changed.
  click_box(2, Write);
  click_box(1, Read);
  click_box(2, Import);
  // Commandable comes from the file, so toggling it changes nothing. It is refused silently too:
  // the box count checked below is still the one from the Write click.
  grid().toggle_check_box(1, Commandable);
  EXPECT_EQ(cell(2, Write), "N");
  EXPECT_FALSE(window().variables()[1].write);
  EXPECT_FALSE(window().variables()[0].read);
  EXPECT_FALSE(window().variables()[1].import);
  EXPECT_EQ(cell(1, Commandable), "N");
  EXPECT_FALSE(grid().cell_model()->flags(grid().cell_model()->cell_index(1, Name)) & Qt::ItemIsEditable);
  EXPECT_EQ(boxes.shown.size(), 1u);
  window().reject();
}

TEST_F(EdeImportWindowTest, SwapHeadersAndSelectButtonsSetEveryVariable) {
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  // The first double click sets the whole column to "Y" and the second sets it back to "N". Write
  // Swap is checked as well, to show that only the column under the mouse changes.
  double_click_header(ReadSwap);
  EXPECT_EQ(cell(1, ReadSwap), "Y");
  EXPECT_EQ(cell(2, ReadSwap), "Y");
  EXPECT_EQ(cell(2, WriteSwap), "N");
  EXPECT_TRUE(window().variables()[1].Swap_Read);
  double_click_header(ReadSwap);
  EXPECT_EQ(cell(2, ReadSwap), "N");
  EXPECT_FALSE(window().variables()[0].Swap_Read);
  double_click_header(Name);  // other headers change nothing
  EXPECT_EQ(cell(1, Name), "Room temperature");

  control<QPushButton>(window(), "Btn_Unselect_All")->click();
  EXPECT_EQ(cell(1, Import), "N");
  EXPECT_EQ(cell(2, Import), "N");
  EXPECT_FALSE(window().variables()[1].import);
  control<QPushButton>(window(), "Btn_Select_All")->click();
  EXPECT_EQ(cell(2, Import), "Y");
  EXPECT_TRUE(window().variables()[0].import);
  window().reject();
}

TEST_F(EdeImportWindowTest, OkChecksTheAddressByBACnetType) {
  struct Case {
    int bacnet_type;
    const char* address;
    const char* message;  // empty: accepted
  };
  // Type 0 wants a full IP address and type 1 a number from 0 to 254, so 254 is the last value
  // accepted, 255 the first refused, and an empty field is refused too. Type 3 takes whatever is
  // typed.
  const Case cases[] = {{0, "192.168.2.10", ""},
                        {0, "192.168.2", "Error!! IP Address is not correct"},
                        {1, "254", ""},
                        {1, "255", "Error!! Slave ID must be between 0 and 254"},
                        {1, "", "Error!! Slave ID must be between 0 and 254"},
                        {3, "anything", ""}};
  for (const Case& c : cases) {
    // The recorder keeps boxes from earlier cases, and the check below expects exactly one, so it
    // is emptied for each case.
    boxes.shown.clear();
    window().App_BACnet_Type = c.bacnet_type;
    window().show();
    control<QLineEdit>(window(), "E_ID_IP")->setText(QString::fromLatin1(c.address));
    control<QPushButton>(window(), "Btn_OK")->click();
    // Acceptance shows as a closed window and no box. A refusal keeps the window open so that the
    // address can be corrected, which is why that branch has to close it itself before the next
    // case.
    if (*c.message == '\0') {
      EXPECT_FALSE(window().isVisible()) << c.address;
      EXPECT_TRUE(boxes.shown.empty()) << c.address;
    } else {
      EXPECT_TRUE(window().isVisible()) << c.address;
      ASSERT_EQ(boxes.shown.size(), 1u) << c.address;
      EXPECT_EQ(boxes.shown[0].text, c.message);
      window().reject();
    }
  }
}

// Separates what an opening resets from what it keeps: the variables and their ticks come from the
// file each time, while the address typed by the user survives.
TEST_F(EdeImportWindowTest, EachOpeningReadsTheFileAfresh) {
  window().show();
  control<QPushButton>(window(), "Btn_Unselect_All")->click();
  control<QLineEdit>(window(), "E_ID_IP")->setText(QStringLiteral("12"));
  window().reject();
  // A file without a "mandatory" line lists nothing: one empty row whose boxes take no tick.
  write("ede/other.csv", "no;objects;here\n");
  window().EDE_File = folder("ede/other.csv");
  window().show();
  EXPECT_TRUE(window().variables().empty());
  EXPECT_EQ(grid().table().data_row_count(), 1);
  // The single empty row has no variable behind it, so the toggle has nothing to store and the
  // cell stays blank.
  grid().toggle_check_box(1, Import);
  EXPECT_EQ(cell(1, Import), "");
  EXPECT_EQ(control<QLineEdit>(window(), "E_ID_IP")->text(), "12");  // the address stays
  window().reject();

  window().EDE_File = folder("ede/device.csv");
  window().show();
  // Unselect All had cleared this tick in the first opening; "Y" shows that the flags were built
  // again from the file.
  EXPECT_EQ(cell(1, Import), "Y");
  window().reject();
}

}  // namespace
}  // namespace mosaicor::gui::test
