// The Discover window's "Serial (MS/TP)" choice against an MS/TP trunk of tests/peers
// (mstp_trunk.py on a pseudo-terminal): the link's fields replace the address and BBMD,
// the trunk's devices are listed by MAC, one's objects are read over the trunk, and what is
// missing or wrong is said in the status line.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "gui/bacnet/discover_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/mstp_peer.h"

namespace mosaicor::gui::test {
namespace {

using mosaicor::test::Mstp_Trunk_Peer;

class DiscoverMstpTest : public WorkspaceFixture {
 protected:
  template <typename T>
  T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
  }
};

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

  who_is->click();  // no port, no MAC yet
  EXPECT_EQ(status->text(), QStringLiteral("Give the serial port and an own MAC from 0 to 127."));

  control<QComboBox>(dialog, "CB_Serial_Port")->setEditText(QString::fromStdString(trunk.path()));
  control<QComboBox>(dialog, "CB_Baud")->setCurrentText(QStringLiteral("38400"));
  control<QLineEdit>(dialog, "E_Own_Mac")->setText(QStringLiteral("4"));  // right after the trunk's masters
  who_is->click();
  QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 60000);
  EXPECT_EQ(status->text(), QStringLiteral("Devices that answered: 3")) << status->text().toStdString();
  auto* list = control<QTableWidget>(dialog, "TW_Devices");
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("MAC 1"));
  EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("2003"));
  EXPECT_EQ(list->item(2, 5)->text(), QStringLiteral("MSTP-2003"));
  EXPECT_TRUE(choices.mstp);
  EXPECT_EQ(choices.own_mac, "4");

  list->selectRow(1);
  control<QPushButton>(dialog, "Btn_Read_Objects")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 60000);
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << status->text().toStdString();
  ASSERT_EQ(dialog.objects().size(), 3u);
  EXPECT_EQ(dialog.objects()[1].name, "AI-1");
  EXPECT_EQ(dialog.device().i_am.device_instance, 2002u);
}

TEST_F(DiscoverMstpTest, APortThatCannotBeOpenedIsSaid) {
  if (mosaicor::test::kOnWindows) GTEST_SKIP() << mosaicor::test::kNoTrunkOnWindows;
  Discover_Choices choices;
  choices.mstp = true;
  choices.serial_port = "/dev/ttyUSB-no-such-port";
  choices.own_mac = "5";
  TFDiscoverBACnet dialog(47808, choices);
  auto* who_is = control<QPushButton>(dialog, "Btn_WhoIs");
  who_is->click();
  QTRY_VERIFY_WITH_TIMEOUT(who_is->isEnabled(), 10000);
  EXPECT_TRUE(control<QLabel>(dialog, "L_Status")->text().startsWith(
      QStringLiteral("The serial port cannot be used: no serial port /dev/ttyUSB-no-such-port")))
      << control<QLabel>(dialog, "L_Status")->text().toStdString();
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// The window listing a trunk, for docs/screenshots (scripts/screenshots.sh sets MOSAICOR_SCREENSHOT_DIR).
class DiscoverMstpScreenshots : public DiscoverMstpTest {};

TEST_F(DiscoverMstpScreenshots, TrunkListed) {
  const std::string out = screenshot_folder();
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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(100);
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString((std::filesystem::path(out) / "bacnet-discover-mstp.png").string())));
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
