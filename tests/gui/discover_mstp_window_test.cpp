// The Discover window's "Serial (MS/TP)" choice against an MS/TP trunk of tests/peers
// (mstp_trunk.py on a pseudo-terminal): the link's fields replace the address and BBMD,
// the trunk's devices are listed by MAC, one's objects are read over the trunk, and what is
// missing or wrong is said in the status line. Opened from an MS/TP project's BACnet table
// window, it starts from the project's line and the objects become rows of the device's MAC.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/bacnet/discover_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_grid.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/mstp_peer.h"

namespace mosaicor::gui::test {
namespace {

using mosaicor::test::Mstp_Trunk_Peer;

// The tests drive the real windows through their named controls against a trunk peer started
// inside each test, whose path goes into the serial port field. A search or read is started with a
// click and runs on while the test polls the window, so results are read only after the button is
// enabled again or the window is no longer busy. Where a window opens modally, its handler is
// registered before the click that opens it. Discover_Choices carries the link's settings into the
// dialog and back out to its owner.
class DiscoverMstpTest : public WorkspaceFixture {
 protected:
  // Looks a control up by its Qt object name, so renaming one in a window breaks the tests here. A
  // miss is recorded with EXPECT, because ASSERT cannot leave a function that returns a value, and
  // null goes back to the caller.
  template <typename T>
  T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
  }
  // Project P on MS/TP at 38400 baud, MAC 4, Max Master 15, with the BACnet rows given.
  void open_mstp_project(const std::string& read_rows = "") {
    // The project folder has to exist before the file is written into it. Tests call this before
    // showing the access window, so that the window finds the project's line settings.
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    activate_project(ws, "P");
    // The baud element holds a code and not a rate: the 2 written here appears as 38400 in the
    // Discover window's CB_Baud.
    write("PROJECTS/P/ParGen.xml",
          "<ParGen><BACnet_Master_Type>1</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType>"
          "<BACnet_Master_Ser_Baud>2</BACnet_Master_Ser_Baud><BACnet_Master_Ser_MAC_Address>4</BACnet_Master_Ser_MAC_Address>"
          "<BACnet_Master_Ser_Max_Master>15</BACnet_Master_Ser_Max_Master></ParGen>");
    // With no rows given, no table file is written at all and the project has only its ParGen.xml.
    if (!read_rows.empty())
      write("PROJECTS/P/BACnet_Master_Access.xml",
            "<BACnet_Master_Access><BACnet_Read>" + read_rows + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
  }
};

// Three masters answer as MAC 1 to 3 with device instances 2001 to 2003. List rows count from 0,
// so row 2 is instance 2003, and selecting row 1 reads the objects of 2002.
TEST_F(DiscoverMstpTest, ListsTheTrunkByMacAndReadsADevicesObjects) {
  Mstp_Trunk_Peer trunk({"--masters", "3", "--max-master", "127", "--objects", "2"});
  ASSERT_MSTP_TRUNK(trunk);
  Discover_Choices choices;
  TFDiscoverBACnet dialog(47808, choices);
  dialog.set_answer_wait(std::chrono::milliseconds(3000));
  auto* status = control<QLabel>(dialog, "L_Status");
  auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
  control<QRadioButton>(dialog, "RB_Mstp")->setChecked(true);
  EXPECT_FALSE(control<QLineEdit>(dialog, "E_Address")->isEnabled());
  EXPECT_FALSE(control<QLineEdit>(dialog, "E_BBMD")->isEnabled());
  EXPECT_TRUE(control<QLineEdit>(dialog, "E_Own_Mac")->isEnabled());

  // The status is compared right after the click with no wait, so this refusal has to come from
  // the click itself and not from a search that was started.
  who_is->click();  // no port, no MAC yet
  EXPECT_EQ(status->text(), QStringLiteral("Give the serial port and an own MAC from 0 to 127."));

  control<QComboBox>(dialog, "CB_Serial_Port")->setEditText(QString::fromStdString(trunk.path()));
  control<QComboBox>(dialog, "CB_Baud")->setCurrentText(QStringLiteral("38400"));
  control<QLineEdit>(dialog, "E_Own_Mac")->setText(QStringLiteral("4"));  // right after the trunk's masters
  who_is->click();
  // The button stays disabled while the search runs, and its return is the sign that the status
  // and the list are final. The 60 seconds are only an upper limit.
  QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 60000);
  EXPECT_EQ(status->text(), QStringLiteral("Devices that answered: 3")) << status->text().toStdString();
  auto* list = control<QTableWidget>(dialog, "TW_Devices");
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("MAC 1"));
  EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("2003"));
  EXPECT_EQ(list->item(2, 5)->text(), QStringLiteral("MSTP-2003"));
  // The dialog works on the caller's choices, so what was typed into it can be read from this
  // variable afterwards.
  EXPECT_TRUE(choices.mstp);
  EXPECT_EQ(choices.own_mac, "4");

  list->selectRow(1);
  control<QPushButton>(dialog, "Btn_Read_Objects")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << status->text().toStdString();
  // Two objects were asked of the peer and three entries arrive: one other entry comes first,
  // which puts AI-1 at index 1.
  ASSERT_EQ(dialog.objects().size(), 3u);
  EXPECT_EQ(dialog.objects()[1].name, "AI-1");
  EXPECT_EQ(dialog.device().i_am.device_instance, 2002u);
}

TEST_F(DiscoverMstpTest, AnMstpProjectStartsFromItsLineAndImportsByMac) {
  Mstp_Trunk_Peer trunk({"--masters", "3", "--max-master", "15", "--objects", "2"});
  ASSERT_MSTP_TRUNK(trunk);
  // The access window is given the import window, so the import window is declared first and
  // destroyed last.
  TFImportEDEFile import_window;
  TFBACnetAccess access(ws, import_window);
  open_mstp_project();
  // The access window creates the Discover dialog itself; this hook is the way to set the answer
  // wait on it before it is used.
  access.set_discover_setup([](TFDiscoverBACnet& d) { d.set_answer_wait(std::chrono::milliseconds(3000)); });
  access.show();
  // Both flags are set inside the modal handlers and checked after the click returns. A handler
  // that never ran leaves its flag false, so a window that failed to open also fails the test.
  bool started = false, imported = false;
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    started = control<QRadioButton>(dialog, "RB_Mstp")->isChecked() &&
              control<QComboBox>(dialog, "CB_Baud")->currentText() == QStringLiteral("38400") &&
              control<QLineEdit>(dialog, "E_Own_Mac")->text() == QStringLiteral("4");
    control<QComboBox>(dialog, "CB_Serial_Port")->setEditText(QString::fromStdString(trunk.path()));
    auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
    who_is->click();
    QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 60000);
    auto* list = control<QTableWidget>(dialog, "TW_Devices");
    // An ASSERT in a handler leaves only the handler, not the test; the checks after the outer
    // click still run.
    ASSERT_EQ(list->rowCount(), 3) << control<QLabel>(dialog, "L_Status")->text().toStdString();
    list->selectRow(1);
    // Registered before Btn_Read_Objects is clicked, because the import window opens as a result
    // of that read, while the Discover handler is still running.
    on_modal_named(QStringLiteral("TFImportEDEFile"), [&](QDialog& import) {
      imported = control<QLineEdit>(import, "E_ID_IP")->text() == QStringLiteral("2");
      control<QPushButton>(import, "Btn_OK")->click();
      // If OK was refused, the window is closed here all the same, so that its modal loop ends and
      // the test can go on to report the failure.
      if (import.isVisible()) import.reject();
    });
    control<QPushButton>(dialog, "Btn_Read_Objects")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 60000);
  });
  control<QPushButton>(access, "Btn_Discover")->click();
  EXPECT_TRUE(started) << "Serial (MS/TP) at the project's baud rate and MAC";
  EXPECT_TRUE(imported) << "the import window names the device by its MAC";
  // List row 1 was MAC 2, so Address is "2". The table counts its rows from 1: the device's two
  // analog inputs fill rows 1 and 2, and row 2 holds instance 2.
  EXPECT_EQ(access.tables().read.cell(1, read_col::Address), "2");
  EXPECT_EQ(access.tables().read.cell(1, read_col::ObjectType), "Analog Input");
  EXPECT_EQ(access.tables().read.cell(2, read_col::Instance), "2");
  access.hide();  // before its tables go, as the program closes it
}

TEST_F(DiscoverMstpTest, ReadNowOfAnMstpRowGoesOverTheTrunkDiscoverNames) {
  Mstp_Trunk_Peer trunk({"--masters", "3", "--max-master", "15", "--objects", "2", "--postpone", "2"});
  ASSERT_MSTP_TRUNK(trunk);
  TFImportEDEFile import_window;
  TFBACnetAccess access(ws, import_window);
  open_mstp_project(
      "<row Enable=\"Y\" IP_Address_Slave_ID=\"2\" Object_Type=\"Analog Input\" Instance=\"2\" "
      "Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" PollTime=\"1000\" MaxError=\"0\" "
      "Position=\"0\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"Supply\"/>");
  access.show();
  auto* line = control<QLabel>(access, "L_Read_Now");
  // Read now works on the row of the current cell, so the cell is set before the click.
  access.read_grid().set_current_cell(1, read_col::Mnemonic);
  control<QPushButton>(access, "Btn_Read_Now")->click();
  EXPECT_EQ(line->text(), QStringLiteral("Read now reads over the MS/TP trunk: choose its serial port (and an own MAC) "
                                         "in Discover... first."));
  // The port chosen once in Discover (the project gave the baud rate and the MAC).
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    // The dialog is rejected and not accepted, yet the port typed into it must be kept: the second
    // Read now depends on it.
    control<QComboBox>(dialog, "CB_Serial_Port")->setEditText(QString::fromStdString(trunk.path()));
    dialog.reject();
  });
  control<QPushButton>(access, "Btn_Discover")->click();
  control<QPushButton>(access, "Btn_Read_Now")->click();
  // The value arrives over the trunk some time after the click, so the line is polled until it
  // shows the reading.
  QTRY_COMPARE_WITH_TIMEOUT(line->text(), QStringLiteral("Analog Input 2, Present Value (85) = 22.5 (Real)"), 60000);
  access.hide();
}

TEST_F(DiscoverMstpTest, APortThatCannotBeOpenedIsSaid) {
  if (mosaicor::test::kOnWindows) GTEST_SKIP() << mosaicor::test::kNoTrunkOnWindows;
  // The choices are filled in before the dialog is built, so it opens on MS/TP with port and MAC
  // in place and Who-Is can be clicked at once.
  Discover_Choices choices;
  choices.mstp = true;
  choices.serial_port = "/dev/ttyUSB-no-such-port";
  choices.own_mac = "5";
  TFDiscoverBACnet dialog(47808, choices);
  auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
  who_is->click();
  QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 10000);
  // Only the beginning of the message is compared, up to and including the port's name; what
  // follows it may vary.
  EXPECT_TRUE(control<QLabel>(dialog, "L_Status")->text().startsWith(
      QStringLiteral("The serial port cannot be used: no serial port /dev/ttyUSB-no-such-port")))
      << control<QLabel>(dialog, "L_Status")->text().toStdString();
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// The window listing a trunk, for docs/screenshots (scripts/screenshots.sh sets MOSAICOR_SCREENSHOT_DIR).
class DiscoverMstpScreenshots : public DiscoverMstpTest {};

TEST_F(DiscoverMstpScreenshots, TrunkListed) {
  const std::string out = screenshot_folder();
  // Six masters from MAC 10 take 10 to 15, which leaves 16 free as the dialog's own MAC.
  Mstp_Trunk_Peer trunk({"--masters", "6", "--first-mac", "10", "--instance", "77010", "--max-master", "127"});
  ASSERT_MSTP_TRUNK(trunk);
  Discover_Choices choices;
  choices.mstp = true;
  choices.serial_port = trunk.path();
  choices.own_mac = "16";
  TFDiscoverBACnet dialog(47808, choices);
  dialog.show();
  auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
  who_is->click();
  QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 60000);
  ASSERT_EQ(control<QTableWidget>(dialog, "TW_Devices")->rowCount(), 6);
  // The picture is taken only once the window is on screen and has had a moment to paint.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(100);
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString((std::filesystem::path(out) / "bacnet-discover-mstp.png").string())));
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
