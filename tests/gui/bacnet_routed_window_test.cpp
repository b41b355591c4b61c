// The Discover window with devices behind a BACnet router (tests/peers bacnet_router.js): an
// instance range, the routed devices listed with network and MAC beside the router's
// address, their objects imported as rows that route through the router, and Read now of
// such a row.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/bacnet/discover_window.h"
#include "gui/bacnet/network_job.h"
#include "gui/grid/cell_grid.h"
#include "gui/main/main_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/bacnet_peer.h"

namespace mosaicor::gui::test {
namespace {

using namespace read_col;
using mosaicor::test::Bacnet_Peer;
using mosaicor::test::Bacnet_Router_Peer;

// Drives the Discover dialog against a simulated router on loopback and follows what it finds into
// the read table. SetUp takes the port from router_ and writes it into ParGen.xml, so window and
// peer meet on the same port. The dialogs are modal, so each test registers its handler before the
// click that opens them, and the handler runs who_is and checks the list from inside. Assertions
// in a handler end only that handler, which is why each test also checks a flag set there.
class BACnetRoutedTest : public ShellFixture {
 protected:
  void SetUp() override {
    ASSERT_BACNET_PEER(router_);
    bacnet_local() = {"127.0.0.1", false};
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    start();
    activate_project(main().workspace(), "P");
    write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType>"
                                   "<BACnet_Master_Port>" + std::to_string(router_.port()) +
                                       "</BACnet_Master_Port></ParGen>");
    // This wait has to stay well below the 10 s that who_is allows, or the helper would time out
    // while the search is still collecting answers.
    window().set_discover_setup([](TFDiscoverBACnet& d) { d.set_answer_wait(std::chrono::milliseconds(1500)); });
  }
  // bacnet_local() outlives the test, so the loopback setting is put back to its default here.
  void TearDown() override { bacnet_local() = {}; }
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  TFBACnetAccess& window() { return app->bacnet_access(); }
  CellTable& read() { return window().tables().read; }
  void press(const char* button) { control<QPushButton>(window(), button)->click(); }
  // One Who-Is from the open Discover window; waits until it is over.
  void who_is(QDialog& dialog, const char* address, const char* low = "", const char* high = "") {
    control<QLineEdit>(dialog, "E_Address")->setText(QString::fromLatin1(address));
    control<QCheckBox>(dialog, "CB_Broadcast")->setChecked(false);
    // Both limits are written on every call, so a call without a range also clears the one an
    // earlier call left behind.
    control<QLineEdit>(dialog, "E_Low")->setText(QString::fromLatin1(low));
    control<QLineEdit>(dialog, "E_High")->setText(QString::fromLatin1(high));
    auto* button = control<QPushButton>(dialog, "Btn_WhoIs");
    button->click();
    // The button is disabled while a search runs. Input refused at once leaves it enabled, and the
    // wait ends immediately.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
  }
  std::string at() const { return "127.0.0.34:" + std::to_string(router_.port()); }

  // Three devices counted up from 7001: 7001, 7002 and 7003. The tests expect 7002 at MAC 2 on
  // network 5.
  Bacnet_Router_Peer router_{{.address = "127.0.0.34", .count = 3, .instance = 7001, .segment = "127.0.10"}};
};

TEST_F(BACnetRoutedTest, ARangeListsRoutedDevicesWhoseObjectsImportAsRoutedRows) {
  window().show();
  bool listed = false;
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    auto* devices = control<QTableWidget>(dialog, "TW_Devices");
    auto* status = control<QLabel>(dialog, "L_Status");
    // Half a range is refused with a message and lists nothing.
    who_is(dialog, "127.0.0.34", "7001", "");
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Give both instances"))) << status->text().toStdString();
    EXPECT_EQ(devices->rowCount(), 0);
    // 7001 lies outside this range, so row 0 is 7002 and row 1 is 7003.
    who_is(dialog, "127.0.0.34", "7002", "7003");
    ASSERT_EQ(devices->rowCount(), 2);
    EXPECT_EQ(devices->item(0, 0)->text().toStdString(), at() + " net 5 mac 0x02");
    EXPECT_EQ(devices->item(1, 1)->text(), QStringLiteral("7003"));
    EXPECT_EQ(devices->item(1, 5)->text(), QStringLiteral("Test device 7003"));
    listed = true;
    // Registered before Btn_Read_Objects is clicked, because the import window opens as a result
    // of that click.
    on_modal_named(QStringLiteral("TFImportEDEFile"), [&](QDialog& import) {
      EXPECT_EQ(control<QLineEdit>(import, "E_ID_IP")->text(), QStringLiteral("127.0.0.34"));
      control<QPushButton>(import, "Btn_OK")->click();
      // An import window that refused OK would stay modal and block the test.
      if (import.isVisible()) import.reject();
    });
    // Row 0 is device 7002, which is why the imported rows below must carry MAC 2.
    devices->selectRow(0);
    control<QPushButton>(dialog, "Btn_Read_Objects")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 15000);
  });
  press("Btn_Discover");
  ASSERT_TRUE(listed);
  // Rows of device 7002 that route through the router: its network 5 and MAC 2.
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(read().cell(r, Address), "127.0.0.34");
    EXPECT_EQ(read().cell(r, EnDest), "Y");
    EXPECT_EQ(read().cell(r, DNet), "5");
    EXPECT_EQ(read().cell(r, DLen), "1");
    EXPECT_EQ(read().cell(r, DAdd), "2");
  }
  // Read now of such a row goes through the router to that device.
  window().read_grid().set_current_cell(1, Mnemonic);
  press("Btn_Read_Now");
  // The answer arrives through the event loop after the click, so the label is polled.
  QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(window(), "L_Read_Now")->text(),
                            QStringLiteral("Analog Input 1, Present Value (85) = 9.5 (Real)"), 10000);
  window().hide();
}

class BACnetRoutedScreenshots : public BACnetRoutedTest {
 protected:
  void SetUp() override {
    const char* out = std::getenv("MOSAICOR_SCREENSHOT_DIR");
    // The skip returns before the base SetUp, so no application is started for a test that will
    // not run.
    if (!out) GTEST_SKIP() << "MOSAICOR_SCREENSHOT_DIR is not set";
    out_ = out;
    BACnetRoutedTest::SetUp();
  }
  std::string out_;
};

// A device of the local network and the three behind the router, in one list.
TEST_F(BACnetRoutedScreenshots, DiscoverListsRoutedDevices) {
  // Shares the router's port on another loopback address, since ParGen.xml holds only one port.
  Bacnet_Peer local({.address = "127.0.0.35", .port = router_.port(), .instance = 3500});
  ASSERT_BACNET_PEER(local);
  window().show();
  bool taken = false;
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    who_is(dialog, "127.0.0.35");
    // The second search adds to the list: device 3500 stays although it is outside this range,
    // giving 1 + 3 = 4 rows.
    who_is(dialog, "127.0.0.34", "7000", "7999");
    QTRY_COMPARE_WITH_TIMEOUT(control<QTableWidget>(dialog, "TW_Devices")->rowCount(), 4, 5000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(100);
    // save() returns false when the picture cannot be written, so taken also covers a missing
    // output folder.
    taken = dialog.grab().save(
        QString::fromStdString((std::filesystem::path(out_) / "bacnet-discover-routed.png").string()));
    dialog.reject();
  });
  press("Btn_Discover");
  EXPECT_TRUE(taken);
  window().hide();
}

}  // namespace
}  // namespace mosaicor::gui::test
