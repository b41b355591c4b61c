// The Checkout window over a project with one BACnet device of tests/peers and no gateway:
// the points are listed with the rows that cannot be checked, Start fills the table while it
// runs, the results reach the project folder, and Save writes the sheet.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "core/checkout/checkout_sheet.h"
#include "gui/bacnet/network_job.h"
#include "gui/checkout/checkout_window.h"
#include "gui/common/qt_text.h"
#include "platform/process_start.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"

namespace mosaicor::gui::test {
namespace {

// Fixture that writes a small project to disk and answers for one of its two BACnet devices, so
// that each row of the checkout table has a known outcome. SetUp puts the peer's port and the
// BACnet and SNMP rows into the project folder, and each test then builds its own window over that
// workspace. A run goes on in the event loop: a click starts it, and the tests wait for running()
// to turn false before they read the cells. The loopback address set for BACnet is shared state
// outside the fixture, so TearDown puts it back.
class CheckoutWindowTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    // Must come before ParGen.xml is written, since the peer's port goes into that file.
    ASSERT_BACNET_PEER(peer_);
    bacnet_local() = {"127.0.0.1", false};
    // The project has one BACnet port for all devices, so it has to be the one the peer listens
    // on.
    write_project_file("ParGen.xml", "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>" +
                                         std::to_string(peer_.port()) +
                                         "</BACnet_Master_Port><SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2>"
                                         "</Par_Gen>");
    // Each row takes two bytes from its Position: 10 covers 10 and 11, 12 covers 12 and 13, so the
    // two rows meet without overlapping.
    const auto read = [](const char* device, int position) {
      return std::string("<row Enable='Y' IP_Address_Slave_ID='") + device +
             "' Object_Type='Analog Input' Instance='1' Property='Present Value (85)' NumByte='2' "
             "Enable_Destination='N' PollTime='500' MaxError='0' Position='" + std::to_string(position) +
             "' StartBit='0' ConvertFrom='(Float to Int) * 10' Mnemonic=''/>";
    };
    write_project_file("BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>" + read("127.0.0.13", 10) +
                                                       read("127.0.0.14", 12) +
                                                       "</BACnet_Read><BACnet_Write></BACnet_Write></BACnet_Master_Access>");
    const auto snmp = [](int position, const char* name) {
      return "<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' Time='' "
             "Position='" + std::to_string(position) + "' Bit='0' NumBits='16' Description='" + name +
             "' IP_Address='' Conversion='None' Mnemonic=''/>";
    };
    // Positions 10 and 12 match the two BACnet rows above. Position 40 has no BACnet row behind
    // it, so it is listed but cannot be checked.
    write_project_file("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + snmp(10, "supply") + snmp(12, "ret") +
                                            snmp(40, "spare") + "</SNMP_Trap_Read><SNMP_Trap_Write></SNMP_Trap_Write></SNMP_Trap>");
  }
  void TearDown() override { bacnet_local() = {}; }
  // QTableWidget::item() gives null for a cell that holds no item, so ask only for rows and
  // columns the window has filled.
  QString cell(TFCheckout& w, int row, int col) { return w.table()->item(row, col)->text(); }

  // As a member, the peer exists before SetUp reads its port and outlives TearDown.
  mosaicor::test::Bacnet_Peer peer_{{.address = "127.0.0.13", .instance = 1313, .objects = 2}};
};

TEST_F(CheckoutWindowTest, StartFillsTheTableAndTheResultsReachTheProjectFolder) {
  if (mosaicor::test::kOnWindows) GTEST_SKIP() << mosaicor::checkout::kNoSnmpManager;
  TFCheckout w(ws);
  w.show();
  // An ASSERT, because the cell() calls below would dereference null for a missing row.
  ASSERT_EQ(w.table()->rowCount(), 3) << "two points and the row nothing fills";
  EXPECT_EQ(cell(w, 0, 1), "SNMP Read 1");
  EXPECT_EQ(cell(w, 2, 5), "not checkable");
  EXPECT_EQ(cell(w, 2, 9), "no BACnet read row fills its bits");
  EXPECT_FALSE(w.table()->cellWidget(0, 0)) << "write tests only for write points";

  // No agent listens there: the device answers, the gateway does not.
  w.gateway()->setText(QStringLiteral("127.0.0.15:%1").arg(mosaicor::test::free_udp_port("127.0.0.15")));
  // click() runs its handler before it returns, so running() can be tested on the next line
  // without waiting.
  w.start_button()->click();
  EXPECT_TRUE(w.running());
  // The macro processes events while it waits, which lets the run advance, and it returns as soon
  // as the run ends; 20 s is only the ceiling.
  QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 20000);
  EXPECT_EQ(cell(w, 0, 5), "gateway silent");
  EXPECT_EQ(cell(w, 1, 5), "device silent");
  EXPECT_FALSE(cell(w, 0, 8).isEmpty()) << "the time it took";
  // The total is 2 although the table has 3 rows: the row that is not checkable does not count.
  EXPECT_EQ(w.findChild<QLabel*>("L_Summary")->text(), "0 of 2 points passed");

  const auto results = mosaicor::test::read_file(std::filesystem::path(ws.project_folder) / checkout::kCheckoutResultsFile);
  EXPECT_NE(results.find("SNMP Read 1\tgateway silent\t"), std::string::npos) << results;

  const std::string sheet = (dir.path() / "sheet.html").string();
  // Stands in for the file dialog, which would otherwise wait for a user.
  w.choose_file = [&](QWidget*) { return sheet; };
  w.findChild<QPushButton*>("Btn_Save")->click();
  // The sheet to sign: the report's checkout section on its own page.
  EXPECT_NE(mosaicor::test::read_file(sheet).find("<tr><th>Customer</th>"), std::string::npos);
}

TEST_F(CheckoutWindowTest, CancelEndsTheRunAndAWrongAddressIsRefused) {
  if (mosaicor::test::kOnWindows) GTEST_SKIP() << mosaicor::checkout::kNoSnmpManager;
  TFCheckout w(ws);
  w.show();
  w.gateway()->setText(QStringLiteral("not an address"));
  w.start_button()->click();
  // A refused address leaves no run behind, so the same window can start one below.
  EXPECT_FALSE(w.running());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_TRUE(boxes.shown[0].text.startsWith("The gateway's address is not valid")) << boxes.shown[0].text.toStdString();

  w.gateway()->setText(QStringLiteral("127.0.0.15:%1").arg(mosaicor::test::free_udp_port("127.0.0.15")));
  w.start_button()->click();
  ASSERT_TRUE(w.running());
  w.cancel_button()->click();
  // Cancelling is not immediate, so the end is waited for, with far less time than the 20 s a full
  // run gets.
  QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 3000);
  EXPECT_EQ(cell(w, 0, 5), "cancelled");
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// docs/screenshots/checkout-window.png (scripts/screenshots.sh sets MOSAICOR_SCREENSHOT_DIR):
// a checkout with failures, the gateway not running yet.
class CheckoutScreenshots : public CheckoutWindowTest {};

TEST_F(CheckoutScreenshots, WithFailures) {
  const std::string out = screenshot_folder();
  TFCheckout w(ws);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.gateway()->setText(QStringLiteral("127.0.0.15:%1").arg(mosaicor::test::free_udp_port("127.0.0.15")));
  w.start_button()->click();
  QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 20000);
  QTest::qWait(100);
  const auto file = std::filesystem::path(out) / "checkout-window.png";
  ASSERT_TRUE(w.grab().save(QString::fromStdString(file.string())));
}

// docs/screenshots/checkout-window-passed.png: the same project without the missing device,
// against the gateway twin (gw48153-sim --run) on its compiled banks.
TEST_F(CheckoutScreenshots, AllPassed) {
  const std::string out = screenshot_folder();
  const std::string access = mosaicor::test::read_file(std::filesystem::path(ws.project_folder) / "BACnet_Master_Access.xml");
  write_project_file("BACnet_Master_Access.xml", std::string(access).replace(access.find("127.0.0.14"), 10, "127.0.0.13"));
  // Compiling comes after the address change and before the twin starts, because the twin is given
  // the resulting bin folder.
  const auto compiled = mosaicor::test::run_cli({"compile", ws.project_folder});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  // Declared before the twin so that the folder is removed only after the twin object is gone.
  mosaicor::test::TempDir store;
  // The twin listens on this port and the window is pointed at it below, so both must use the same
  // value.
  const std::string snmp_port = std::to_string(mosaicor::test::free_udp_port("127.0.0.16"));
  auto twin = platform::Child_Process::start(
      mosaicor::test::program_path("gw48153-sim").string(),
      {"--address", "127.0.0.16", "--port", "2007", "--store", store.str(), "--lifetime", "60", "--run", "--banks",
       (std::filesystem::path(ws.project_folder) / "bin").string(), "--snmp-port", snmp_port},
      true);
  ASSERT_TRUE(twin) << twin.error();
  std::string output;
  const auto collect = [&](platform::Output_Stream, std::string_view line) { output += std::string(line) + "\n"; };
  // Waits in steps of 50 ms, 200 at most, so about 10 s. A result from wait_for ends the loop
  // early, and the assertion below then prints what was collected.
  for (int i = 0; i < 200 && output.find("SNMP agent on") == std::string::npos; ++i)
    if (twin->wait_for(std::chrono::milliseconds(50), collect)) break;
  ASSERT_NE(output.find("SNMP agent on"), std::string::npos) << output;
  twin->wait_for(std::chrono::milliseconds(1500), collect);  // the twin's first polls

  TFCheckout w(ws);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.gateway()->setText(QStringLiteral("127.0.0.16:%1").arg(qstr(snmp_port)));
  w.start_button()->click();
  QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 20000);
  // Position 40 still has no BACnet row, so a full pass is 2 of 2 here as well.
  EXPECT_EQ(w.findChild<QLabel*>("L_Summary")->text(), "2 of 2 points passed");
  QTest::qWait(100);
  const auto file = std::filesystem::path(out) / "checkout-window-passed.png";
  ASSERT_TRUE(w.grab().save(QString::fromStdString(file.string())));
  twin->terminate();
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
