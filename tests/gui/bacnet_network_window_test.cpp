// Discover... and Read now of the BACnet access window against a BACnet device of
// tests/peers: the discovered objects reach the tables through the EDE import window (a
// line then counts the rows added), the list of devices grows with each Who-Is, and Read
// now shows a value or the device's error without touching the table.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/bacnet/discover_window.h"
#include "gui/bacnet/network_job.h"
#include "gui/grid/cell_grid.h"
#include "gui/ede/ede_import_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui::test {
namespace {

using namespace read_col;
using mosaicor::test::Bacnet_Peer;

// Runs the BACnet access window against a peer with twelve objects on a loopback address. Each
// test fills a project, presses the window's buttons and waits for labels or tables to change,
// since the network work goes on while the event loop runs.
class BACnetNetworkTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    ASSERT_BACNET_PEER(peer_);
    // This setting lives outside the fixture, so TearDown() puts it back; otherwise later tests
    // would inherit the loopback address.
    bacnet_local() = {"127.0.0.1", false};
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    import_window = std::make_unique<TFImportEDEFile>();
    access = std::make_unique<TFBACnetAccess>(ws, *import_window);
    activate_project(ws, "P");
    par_gen(0);
  }
  void TearDown() override { bacnet_local() = {}; }
  // Writes the project settings with the peer's own port, so the window sends its requests where
  // the peer listens. Types 0 and 1 offer the network buttons and type 2 hides them. A change
  // shows the next time the window is shown.
  void par_gen(int bacnet_type) {
    write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>" + std::to_string(bacnet_type) +
                                       "</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType><BACnet_Master_Port>" +
                                       std::to_string(peer_.port()) + "</BACnet_Master_Port></ParGen>");
  }
  TFBACnetAccess& window() { return *access; }
  CellTable& read() { return window().tables().read; }
  // A click runs its handler before it returns. For a button that opens a modal dialog this means
  // press() comes back after the dialog has closed, so on_modal_named() has to be called first.
  void press(const char* button) { control<QPushButton>(window(), button)->click(); }

  // Declared ahead of the windows because SetUp() needs its port for the project settings.
  Bacnet_Peer peer_{{.address = "127.0.0.12", .instance = 1212, .objects = 12}};
  // The BACnet table window and its import window, as the program creates them.
  std::unique_ptr<TFImportEDEFile> import_window;
  // Built from *import_window and declared after it; members are destroyed in reverse order, so
  // this window goes first.
  std::unique_ptr<TFBACnetAccess> access;
};

TEST_F(BACnetNetworkTest, ReadNowShowsTheValueOrTheErrorAndLeavesTheTable) {
  // Row 1 names an object the peer has, row 2 an instance it does not have, and row 3 stays empty.
  // They lead to a value, a BACnet error and a row that cannot be read.
  write("PROJECTS/P/BACnet_Master_Access.xml",
        "<BACnet_Master_Access><BACnet_Read>"
        "<row Enable=\"Y\" IP_Address_Slave_ID=\"127.0.0.12\" Object_Type=\"Analog Input\" Instance=\"1\" "
        "Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" PollTime=\"1000\" MaxError=\"0\" "
        "Position=\"0\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"Supply\"/>"
        "<row Enable=\"Y\" IP_Address_Slave_ID=\"127.0.0.12\" Object_Type=\"Analog Value\" Instance=\"99\" "
        "Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" PollTime=\"1000\" MaxError=\"0\" "
        "Position=\"4\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"Missing\"/>"
        "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
  window().show();
  ASSERT_TRUE(control<QPushButton>(window(), "Btn_Read_Now")->isVisible());
  // A copy of the whole table, compared at the end to show that none of the three reads wrote into
  // it.
  const CellTable before = read();
  auto* line = control<QLabel>(window(), "L_Read_Now");

  // Read now works on the row of the current cell. The column does not matter: this read starts
  // from Mnemonic and the next from column 1.
  window().read_grid().set_current_cell(1, Mnemonic);
  press("Btn_Read_Now");
  // The answer comes over the network, so the label is polled while events are processed, for ten
  // seconds at most.
  QTRY_COMPARE_WITH_TIMEOUT(line->text(), QStringLiteral("Analog Input 1, Present Value (85) = 9.5 (Real)"), 10000);
  window().read_grid().set_current_cell(2, 1);
  press("Btn_Read_Now");
  QTRY_COMPARE_WITH_TIMEOUT(line->text(),
                            QStringLiteral("Analog Value 99, Present Value (85): BACnet error, class object (1), "
                                           "code unknown-object (31)"),
                            10000);
  // A row that names no device says so at once.
  window().read_grid().set_current_cell(3, 1);
  press("Btn_Read_Now");
  // No waiting here: the message must be there when the click returns, because nothing is sent for
  // a row without a device.
  EXPECT_TRUE(line->text().startsWith(QStringLiteral("This row cannot be read"))) << line->text().toStdString();
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c < read().column_count(); ++c) ASSERT_EQ(read().cell(r, c), before.cell(r, c));
  window().hide();

  // MS/TP projects have both, over a serial port; other types neither.
  par_gen(1);
  // The window was hidden before the settings changed, so this show() is what takes up the new
  // type.
  window().show();
  EXPECT_TRUE(control<QPushButton>(window(), "Btn_Read_Now")->isVisible());
  EXPECT_TRUE(control<QPushButton>(window(), "Btn_Discover")->isVisible());
  window().hide();
  par_gen(2);
  window().show();
  EXPECT_FALSE(control<QPushButton>(window(), "Btn_Read_Now")->isVisible());
  EXPECT_FALSE(control<QPushButton>(window(), "Btn_Discover")->isVisible());
  window().hide();
}

TEST_F(BACnetNetworkTest, DiscoveredObjectsGoThroughTheImportWindow) {
  // The window creates the discover dialog itself; this hook reaches it to set a wait of three
  // seconds for answers.
  window().set_discover_setup([](TFDiscoverBACnet& d) { d.set_answer_wait(std::chrono::milliseconds(3000)); });
  window().show();
  // The checks inside the handlers do not run at all if a dialog fails to open. These flags turn
  // that case into a failure.
  bool discovered = false, imported = false;
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    control<QLineEdit>(dialog, "E_Address")->setText(QStringLiteral("127.0.0.12"));
    // Without broadcast the Who-Is goes to the typed address alone.
    control<QCheckBox>(dialog, "CB_Broadcast")->setChecked(false);
    control<QPushButton>(dialog, "Btn_WhoIs")->click();
    auto* devices = control<QTableWidget>(dialog, "TW_Devices");
    QTRY_COMPARE_WITH_TIMEOUT(devices->rowCount(), 1, 10000);
    // The row can appear before the exchange is over, so the cells are read after the button
    // becomes usable.
    QTRY_VERIFY_WITH_TIMEOUT(control<QPushButton>(dialog, "Btn_Read_Objects")->isEnabled(), 10000);
    EXPECT_EQ(devices->item(0, 1)->text(), QStringLiteral("1212"));
    EXPECT_EQ(devices->item(0, 5)->text(), QStringLiteral("Test device 1212"));
    discovered = true;
    // The import window follows with the device's address filled in; all objects ticked.
    on_modal_named(QStringLiteral("TFImportEDEFile"), [&](QDialog& import) {
      imported = control<QLineEdit>(import, "E_ID_IP")->text() == QStringLiteral("127.0.0.12");
      control<QPushButton>(import, "Btn_OK")->click();
      // Closes the window if OK left it open; a modal window that stays open would keep the test
      // from going on.
      if (import.isVisible()) import.reject();
    });
    control<QPushButton>(dialog, "Btn_Read_Objects")->click();
    // The dialog closes by itself after the objects are read. The handler for the import window
    // had to be set before the click above.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 15000);
  });
  press("Btn_Discover");
  EXPECT_TRUE(discovered);
  EXPECT_TRUE(imported);
  // The rows are the import window's: the twelve objects in list order.
  EXPECT_EQ(read().cell(1, Address), "127.0.0.12");
  EXPECT_EQ(read().cell(1, ObjectType), "Analog Input");
  EXPECT_EQ(read().cell(2, ObjectType), "Analog Output");
  EXPECT_EQ(read().cell(12, ObjectType), "Analog Value");
  EXPECT_EQ(read().cell(12, Instance), "2");
  // Row 13 is empty: exactly twelve rows were added.
  EXPECT_TRUE(read().cell(13, Address).empty());
  // Eight of the twelve are commandable: write rows too.
  EXPECT_EQ(control<QLabel>(window(), "L_Read_Now")->text(),
            QStringLiteral("Rows added for the device at 127.0.0.12: 12 read, 8 write."));

  // An EDE file of a device discovery listed opens the import with that device's address.
  const std::filesystem::path ede = dir.path() / "device1212.csv";
  std::string text = mosaicor::test::read_file(mosaicor::test::data_path("ede/thing-it-bacnet-server_example.csv"));
  // Changes device 35 of the sample file to 1212, the device just discovered. The search resumes
  // at the replaced spot, whose closing comma may open the next match. The loop ends because the
  // new text does not contain ",35,".
  for (std::size_t at = 0; (at = text.find(",35,", at)) != std::string::npos;) text.replace(at, 4, ",1212,");
  mosaicor::test::write_file(ede, text);
  window().set_file_chooser([ede](QWidget*, const std::string&) { return ede.string(); });
  // A start value no dialog would show, so an import window that never opened is told apart from
  // one with an empty address.
  QString address = QStringLiteral("unset");
  on_modal_named(QStringLiteral("TFImportEDEFile"), [&](QDialog& import) {
    address = control<QLineEdit>(import, "E_ID_IP")->text();
    import.reject();
  });
  press("Btn_Import_CSV");
  EXPECT_EQ(address, QStringLiteral("127.0.0.12"));
  window().hide();
}

TEST_F(BACnetNetworkTest, WhoIsAddsToTheListAndTheChoicesAreRemembered) {
  // The window sends to a single port, so the second peer shares the first one's port and differs
  // in its address.
  Bacnet_Peer second({.address = "127.0.0.16", .port = peer_.port(), .instance = 1616});
  ASSERT_TRUE(second.ready()) << second.error();
  window().set_discover_setup([](TFDiscoverBACnet& d) { d.set_answer_wait(std::chrono::milliseconds(1000)); });
  window().show();
  bool listed = false;
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    auto* devices = control<QTableWidget>(dialog, "TW_Devices");
    auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
    control<QCheckBox>(dialog, "CB_Broadcast")->setChecked(false);
    // Two unicast addresses, then the first again: each device listed once.
    for (const char* address : {"127.0.0.12", "127.0.0.16", "127.0.0.12"}) {
      control<QLineEdit>(dialog, "E_Address")->setText(QString::fromLatin1(address));
      who_is->click();
      // The button is disabled while a Who-Is runs. Waiting for it keeps the three requests apart;
      // a click on a disabled button would do nothing.
      QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 10000);
    }
    // Three requests but two rows: the repeated answer of device 1212 is not added again, and the
    // rows keep the order of discovery.
    EXPECT_EQ(devices->rowCount(), 2);
    EXPECT_EQ(devices->item(0, 1)->text(), QStringLiteral("1212"));
    EXPECT_EQ(devices->item(1, 1)->text(), QStringLiteral("1616"));
    EXPECT_EQ(devices->item(1, 5)->text(), QStringLiteral("Test device 1616"));
    control<QPushButton>(dialog, "Btn_Clear")->click();
    EXPECT_EQ(devices->rowCount(), 0);
    EXPECT_FALSE(control<QPushButton>(dialog, "Btn_Read_Objects")->isEnabled());
    listed = true;
    dialog.reject();
  });
  press("Btn_Discover");
  ASSERT_TRUE(listed);
  // The next opening starts from the last address and Broadcast choice.
  bool remembered = false;
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    remembered = control<QLineEdit>(dialog, "E_Address")->text() == QStringLiteral("127.0.0.12") &&
                 !control<QCheckBox>(dialog, "CB_Broadcast")->isChecked();
    dialog.reject();
  });
  press("Btn_Discover");
  EXPECT_TRUE(remembered);
  window().hide();
}

TEST_F(BACnetNetworkTest, CancelStopsWithinASecond) {
  // A device that ignores the whole object list: the read waits until cancelled.
  Bacnet_Peer silent({.address = "127.0.0.13", .instance = 1313, .whole_list = "drop"});
  ASSERT_TRUE(silent.ready()) << silent.error();
  Discover_Choices choices;
  // Created here and opened with show() instead of through Btn_Discover, so that the test keeps
  // control and can press Cancel while the job runs.
  TFDiscoverBACnet dialog(silent.port(), choices, &window());
  // With three seconds to wait, an end within one second of the click at about 300 ms cannot be
  // the time-out; it has to be the cancel.
  dialog.set_answer_wait(std::chrono::milliseconds(3000));
  dialog.show();
  control<QLineEdit>(dialog, "E_Address")->setText(QStringLiteral("127.0.0.13"));
  control<QCheckBox>(dialog, "CB_Broadcast")->setChecked(false);
  control<QPushButton>(dialog, "Btn_WhoIs")->click();
  QTRY_VERIFY_WITH_TIMEOUT(control<QPushButton>(dialog, "Btn_Read_Objects")->isEnabled(), 10000);
  control<QPushButton>(dialog, "Btn_Read_Objects")->click();
  ASSERT_TRUE(dialog.busy());
  // Keeps the event loop running so that the read is under way and waiting for its answer when
  // Cancel comes.
  QTest::qWait(300);
  const auto start = std::chrono::steady_clock::now();
  control<QPushButton>(dialog, "Btn_Cancel")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 5000);
  // The five seconds above merely bound the polling; this is the limit under test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(control<QLabel>(dialog, "L_Status")->text(), QStringLiteral("Cancelled."));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(BACnetNetworkTest, WhoIsThroughABbmdListsItsDevicesAndSaysWhyWhenRefused) {
  Bacnet_Peer far({.address = "127.0.0.25", .instance = 2525});
  ASSERT_TRUE(far.ready()) << far.error();
  // This BBMD passes requests on to the far device; the one below turns every registration down.
  mosaicor::test::Bbmd_Peer bbmd({.address = "127.0.0.26", .serve = {far.endpoint()}});
  ASSERT_TRUE(bbmd.ready()) << bbmd.error();
  mosaicor::test::Bbmd_Peer refusing({.address = "127.0.0.27", .refuse = true});
  ASSERT_TRUE(refusing.ready()) << refusing.error();
  // Must outlive the dialog, which writes the user's choices back into it; the last check reads
  // the BBMD from here.
  Discover_Choices choices;
  TFDiscoverBACnet dialog(peer_.port(), choices, &window());
  dialog.set_answer_wait(std::chrono::milliseconds(1000));
  dialog.show();
  auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
  auto* status = control<QLabel>(dialog, "L_Status");
  auto* field = control<QLineEdit>(dialog, "E_BBMD");
  // Enters a BBMD, starts the Who-Is and waits for it to finish. On a time-out the macro returns
  // from this lambda only, so the checks after the call still run.
  const auto ask = [&](const std::string& bbmd_text) {
    field->setText(QString::fromStdString(bbmd_text));
    who_is->click();
    QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 10000);
  };

  // The port is not a number, so the text is refused with a message and no device is asked.
  ask("127.0.0.26:x");
  EXPECT_EQ(status->text(), QStringLiteral("Not a BBMD address (ADDRESS or ADDRESS:PORT): 127.0.0.26:x"));
  ask(refusing.endpoint());
  EXPECT_EQ(status->text(), QString::fromStdString("The BBMD " + refusing.endpoint() +
                                                   " refused the registration as a foreign device."));
  // The broadcast of the window (255.255.255.255) goes through the BBMD.
  ask(bbmd.endpoint());
  auto* devices = control<QTableWidget>(dialog, "TW_Devices");
  // Stops here if the list is empty, since item() would then return a null pointer.
  ASSERT_EQ(devices->rowCount(), 1) << status->text().toStdString();
  // The row shows the far device's own address and not that of the BBMD which passed the answer
  // on.
  EXPECT_EQ(devices->item(0, 0)->text(), QString::fromStdString(far.endpoint()));
  EXPECT_EQ(devices->item(0, 5)->text(), QStringLiteral("Test device 2525"));
  // One registration and one deletion: the window signs off again after the Who-Is and leaves no
  // entry behind in the BBMD.
  EXPECT_EQ(bbmd.events("registered").size(), 1u);
  EXPECT_EQ(bbmd.events("deleted").size(), 1u);
  EXPECT_EQ(choices.bbmd, bbmd.endpoint());
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
class BACnetNetworkScreenshots : public BACnetNetworkTest {
 protected:
  void SetUp() override {
    const std::string out = screenshot_folder();
    out_ = out;
    BACnetNetworkTest::SetUp();
  }
  void take(QWidget& w, const char* file) {
    // The window must be on screen and have had a moment to paint, or the picture could come out
    // empty or half drawn. A failed save fails the test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(100);
    ASSERT_TRUE(w.grab().save(QString::fromStdString((std::filesystem::path(out_) / file).string())));
  }
  std::string out_;
};

// The order matters: the discover dialog is pictured before its button closes it, and the import
// has to fill row 1 before Read now can show a value for the last picture.
TEST_F(BACnetNetworkScreenshots, Windows) {
  window().set_discover_setup([](TFDiscoverBACnet& d) { d.set_answer_wait(std::chrono::milliseconds(3000)); });
  window().show();
  on_modal_named(QStringLiteral("TFDiscoverBACnet"), [&](QDialog& dialog) {
    control<QLineEdit>(dialog, "E_Address")->setText(QStringLiteral("127.0.0.12"));
    control<QCheckBox>(dialog, "CB_Broadcast")->setChecked(false);
    control<QPushButton>(dialog, "Btn_WhoIs")->click();
    QTRY_VERIFY_WITH_TIMEOUT(control<QPushButton>(dialog, "Btn_Read_Objects")->isEnabled(), 10000);
    take(dialog, "bacnet-discover.png");
    on_modal_named(QStringLiteral("TFImportEDEFile"), [&](QDialog& import) {
      take(import, "bacnet-discover-import.png");
      control<QPushButton>(import, "Btn_OK")->click();
    });
    control<QPushButton>(dialog, "Btn_Read_Objects")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 15000);
  });
  press("Btn_Discover");
  window().read_grid().set_current_cell(1, 1);
  press("Btn_Read_Now");
  // 9.5 is the value of the peer's Analog Input 1, so the picture is taken with the answer on
  // display.
  QTRY_VERIFY_WITH_TIMEOUT(control<QLabel>(window(), "L_Read_Now")->text().contains(QStringLiteral("9.5")), 10000);
  take(window(), "bacnet-read-now.png");
  window().hide();
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
