// Connect to SNMP in the BACnet access window: the dialog, the rows it adds, the documents it
// saves and the summary; and the pictures of the dialog and the summary for docs/screenshots.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/main/main_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui::test {
namespace {

// Runs `act` on the modal dialog named `name` once it is open (5 s at most).
void when_modal(const char* name, std::function<void(QDialog&)> act, int tries = 250) {
  QTimer::singleShot(20, [name, act = std::move(act), tries] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->objectName() == QLatin1String(name)) return act(*dialog);
    ASSERT_GT(tries, 0) << "no modal dialog " << name;
    when_modal(name, act, tries - 1);
  });
}

std::string read_row(int instance, const char* type, int nbyte, int position, const char* name) {
  return "<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"" + std::string(type) +
         "\" Instance=\"" + std::to_string(instance) + "\" Property=\"Present Value (85)\" NumByte=\"" +
         std::to_string(nbyte) + "\" Enable_Destination=\"N\" PollTime=\"1000\" MaxError=\"0\" Position=\"" +
         std::to_string(position) + "\" StartBit=\"0\" ConvertFrom=\"\" Mnemonic=\"" + name + "\"/>";
}

// Rows as an EDE import leaves them: the write rows on the bytes of the read rows.
const std::string kImported =
    "<BACnet_Master_Access><BACnet_Read>" + read_row(1, "Analog Input", 4, 0, "AI_1 - Outside air") +
    read_row(2, "Analog Value", 4, 4, "AV_2 - Room set point") + read_row(3, "Binary Value", 1, 8, "BV_3 - Pump") +
    "</BACnet_Read><BACnet_Write>"
    "<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"Analog Value\" Data_Type=\"Real\" Instance=\"2\" "
    "Property=\"Present Value (85)\" Priority=\"0\" NumByte=\"4\" Enable_Destination=\"N\" OnChange=\"N\" OnTimer=\"N\" "
    "PollTime=\"1000\" MaxError=\"0\" Position=\"0\" StartBit=\"0\" ConvertFrom=\"\" Mnemonic=\"AV_2 - Room set point\"/>"
    "</BACnet_Write></BACnet_Master_Access>";

class ConnectWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    start();
    activate_project(app->main_window().workspace(), "P");
    write("PROJECTS/P/ParGen.xml",
          "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType></ParGen>");
    write("PROJECTS/P/BACnet_Master_Access.xml", kImported);
  }
  TFBACnetAccess& window() { return app->bacnet_access(); }
  std::string file(const char* name) { return mosaicor::test::read_file(dir.path() / "PROJECTS/P" / name); }

  // Presses Connect to SNMP; `in_dialog` sets the dialog up before OK, `in_summary` looks
  // at the summary before it is closed.
  void connect_rows(std::function<void(QDialog&)> in_dialog, std::function<void(QDialog&)> in_summary) {
    when_modal("TFConnectSNMP", [=, this](QDialog& dialog) {
      if (in_dialog) in_dialog(dialog);
      when_modal("TFConnectSummary", [=, this](QDialog& summary) {
        summary_text = control<QPlainTextEdit>(summary, "M_Summary")->toPlainText();
        if (in_summary) in_summary(summary);
        control<QPushButton>(summary, "Btn_OK")->click();
      });
      control<QPushButton>(dialog, "Btn_OK")->click();
    });
    control<QPushButton>(window(), "Btn_Connect")->click();
  }
  QString summary_text;
};

TEST_F(ConnectWindowTest, TheRowsAreConnectedSavedAndSummedUp) {
  window().show();
  connect_rows([this](QDialog& d) { control<QComboBox>(d, "CB_Scale")->setCurrentIndex(1); }, {});
  EXPECT_TRUE(summary_text.contains(QStringLiteral("SNMP read rows added: 3"))) << summary_text.toStdString();
  EXPECT_TRUE(summary_text.contains(QStringLiteral("Write row 1 moved from byte 0 to byte 9 (4 byte(s))")))
      << summary_text.toStdString();
  // Both documents are saved with the new rows; the window shows the moved row.
  EXPECT_NE(file("SNMP_Trap.xml").find("Description=\"ai1\""), std::string::npos);
  EXPECT_NE(file("SNMP_Trap.xml").find("Conversion=\"Float * 10\""), std::string::npos);
  EXPECT_NE(file("BACnet_Master_Access.xml").find("Position=\"9\""), std::string::npos);
  EXPECT_EQ(window().tables().write.cell(1, write_col::Position), "9");
  EXPECT_FALSE(window().is_changed()) << "nothing is left to save";
  window().hide();
}

TEST_F(ConnectWindowTest, WrongOptionsAreRefusedInTheDialogAndNothingIsSaved) {
  window().show();
  connect_rows(
      [this](QDialog& d) {
        control<QLineEdit>(d, "E_Traps_To")->setText(QStringLiteral("10.0.0"));
        QTimer::singleShot(0, [this, &d] {
          // The refusal keeps the dialog open: correct the address, then go on.
          ASSERT_FALSE(boxes.shown.empty());
          control<QLineEdit>(d, "E_Traps_To")->setText(QStringLiteral("10.0.0.9"));
          control<QPushButton>(d, "Btn_OK")->click();
        });
      },
      {});
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Not an IPv4 address for the traps"))) << boxes.shown[0].text.toStdString();
  EXPECT_NE(file("SNMP_Trap.xml").find("IP_Address=\"10.0.0.9\""), std::string::npos);
  window().hide();
}

// The heartbeat field: a write row is refused in the dialog; a read row is connected with the
// others and marked in the project for the monitoring side, and the summary says so.
TEST_F(ConnectWindowTest, TheHeartbeatRowIsMarkedInTheProject) {
  window().show();
  connect_rows(
      [this](QDialog& d) {
        control<QLineEdit>(d, "E_Heartbeat")->setText(QStringLiteral("w1"));
        QTimer::singleShot(0, [this, &d] {
          ASSERT_FALSE(boxes.shown.empty());
          control<QLineEdit>(d, "E_Heartbeat")->setText(QStringLiteral("r3"));
          control<QPushButton>(d, "Btn_OK")->click();
        });
      },
      {});
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("not a write row"))) << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(summary_text.contains(QStringLiteral("SNMP read rows added: 3"))) << summary_text.toStdString();
  EXPECT_TRUE(summary_text.contains(QStringLiteral("Heartbeat of 10.0.0.5: read row 3 (bv3)"))) << summary_text.toStdString();
  EXPECT_NE(file("heartbeats.txt").find("\nbv3\n"), std::string::npos) << file("heartbeats.txt");
  window().hide();
}

// docs/screenshots (scripts/screenshots.sh sets MOSAICOR_SCREENSHOT_DIR; skipped without it).
TEST_F(ConnectWindowTest, Screenshots) {
  const char* out = std::getenv("MOSAICOR_SCREENSHOT_DIR");
  if (!out) GTEST_SKIP() << "MOSAICOR_SCREENSHOT_DIR is not set";
  const auto take = [out](QWidget& w, const char* name) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(100);
    ASSERT_TRUE(w.grab().save(QString::fromStdString((std::filesystem::path(out) / name).string())));
  };
  window().show();
  connect_rows(
      [&](QDialog& d) {
        control<QComboBox>(d, "CB_Scale")->setCurrentIndex(1);
        control<QLineEdit>(d, "E_Traps_To")->setText(QStringLiteral("192.168.2.50"));
        control<QLineEdit>(d, "E_Heartbeat")->setText(QStringLiteral("r3"));
        take(d, "connect-dialog.png");
      },
      [&](QDialog& s) { take(s, "connect-summary.png"); });
  window().hide();
}

}  // namespace
}  // namespace mosaicor::gui::test
