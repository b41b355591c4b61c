#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/app/workspace.h"
#include "core/build_settings.h"
#include "gui/main/main_window.h"
#include "gui/update/boot_tcp_layout.h"
#include "gui/update/boot_tcp_window.h"
#include "tests/gui/gui_fixture.h"
#include "platform/icmp_echo.h"
#include "core/common/paths.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Echo_Outcome;
using platform::Echo_Result;

// The update window over a workspace whose configuration "P" is active.
class BootTcpWindowTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    window = std::make_unique<TFBootTCP>(ws);
    fs::create_directories(dir.path() / "PROJECTS" / "P");
    activate_project(ws, "P");
  }
  void TearDown() override {
    qunsetenv("MOSAICOR_CHILD_RECORD");
    qunsetenv("MOSAICOR_CHILD_SLEEP_MS");
    win().hide();
  }

  TFBootTCP& win() { return *window; }
  // A showing as the main window makes it, without the modal loop.
  TFBootTCP& show() {
    win().hide();
    win().show();
    return win();
  }
  QLineEdit* box(int k) { return control<QLineEdit>(win(), ("E_IP" + std::to_string(k)).c_str()); }
  QCheckBox* check(const char* name) { return control<QCheckBox>(win(), name); }
  void click(const char* name) { control<QPushButton>(win(), name)->click(); }
  bool shown(const char* name) { return control<QWidget>(win(), name)->isVisibleTo(&win()); }
  QString ping_text() { return caption(win(), "LPing"); }
  QColor ping_colour() { return control<QLabel>(win(), "LPing")->palette().color(QPalette::WindowText); }
  void type_address(const QString& a, const QString& b, const QString& c, const QString& d) {
    box(1)->setText(a);
    box(2)->setText(b);
    box(3)->setText(c);
    box(4)->setText(d);
  }
  // Every echo gives `result`; the hosts asked are recorded.
  void fake_echo(Echo_Result result, std::string reason = {}) {
    win().echo = [this, result, reason](const std::string& host, std::chrono::milliseconds) {
      echoed_hosts.push_back(host);
      return Echo_Outcome{result, reason};
    };
  }
  // Pings the device with a fake echo that answers, then goes to page 2.
  void reach_options_page() {
    fake_echo(Echo_Result::Answered);
    click("Btn_Ping");
    click("Btn_Next");
    ASSERT_TRUE(win().on_options_page());
  }
  std::string record_file() const { return (dir.path() / "updater-args.txt").string(); }
  // The child program stands in for TCP_48153_Update and records its arguments.
  void use_recording_updater(int sleep_ms = 0) {
    win().updater_program = MOSAICOR_CHILD_PROGRAM;
    qputenv("MOSAICOR_CHILD_RECORD", QByteArray::fromStdString(record_file()));
    if (sleep_ms > 0) qputenv("MOSAICOR_CHILD_SLEEP_MS", QByteArray::number(sleep_ms));
  }
  QString output() { return control<QPlainTextEdit>(win(), "M_Output")->toPlainText(); }

  // Grows with every echo of the test and is not emptied between pings.
  std::vector<std::string> echoed_hosts;

  std::unique_ptr<TFBootTCP> window;
};

TEST_F(BootTcpWindowTest, PagesSwitchOnlyAfterAPingFoundTheDeviceAndNextStoresTheAddress) {
  show();
  const char* page1[] = {"L_IP_Address", "E_IP1", "E_IP4", "L_Ping", "Btn_Ping", "LPing", "Btn_Cancel", "Btn_Next"};
  const char* page2[] = {"L_Options", "CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update"};
  for (const char* name : page1) EXPECT_TRUE(shown(name)) << name;
  for (const char* name : page2) EXPECT_FALSE(shown(name)) << name;
  EXPECT_EQ(caption(win(), "L_IP_Address"), "Insert the IP Address of  GW48153");
  EXPECT_EQ(win().windowTitle(), "Update Firmware from Etherner (UDP)");

  click("Btn_Next");  // no ping yet
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Device not found in network");
  EXPECT_FALSE(win().on_options_page());

  type_address("10", "1", "2", "3");
  fake_echo(Echo_Result::Answered);
  click("Btn_Ping");
  EXPECT_TRUE(win().Esegui_Ping);
  EXPECT_EQ(win().ping_, 1);
  EXPECT_EQ(echoed_hosts, (std::vector<std::string>{"10.1.2.3", "10.1.2.3"}));  // two answers are enough
  box(4)->setText("9");  // changed after the ping: Next takes the boxes as they are now
  click("Btn_Next");
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(win().on_options_page());
  for (const char* name : page1) EXPECT_FALSE(shown(name)) << name;
  for (const char* name : page2) EXPECT_TRUE(shown(name)) << name;
  EXPECT_EQ(ws.ip_address, "10.1.2.9");

  // A new showing starts on page 1 without a ping: Next refuses again. The result text
  // goes, its colour stays.
  show();
  EXPECT_FALSE(win().on_options_page());
  EXPECT_FALSE(win().Esegui_Ping);
  EXPECT_EQ(ping_text(), "");
  EXPECT_EQ(ping_colour(), QColor(0, 128, 0));
  EXPECT_EQ(box(4)->text(), "9");  // from the stored last address
  click("Btn_Next");
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_FALSE(win().on_options_page());
}

TEST_F(BootTcpWindowTest, PingShowsFoundNotFoundOrErrorInItsColour) {
  // `ping` is the value expected in ping_ afterwards: 1 for found, 2 for not found, 0 for an
  // error. Only the first also sets Esegui_Ping.
  struct Case {
    Echo_Result echo;
    std::string reason;
    QString text;
    QColor colour;
    bool found;
    int ping;
  };
  const Case cases[] = {
      {Echo_Result::Answered, "", "Device Found!", QColor(0, 128, 0), true, 1},
      {Echo_Result::Not_Answered, "", "Device Not Found!", QColor(Qt::red), false, 2},
      {Echo_Result::Error, "cannot resolve", "Error!!! Check the Ip Address (cannot resolve)", QColor(Qt::red), false, 0},
  };
  show();
  // The fake answers without delay, so for Not_Answered only this total ends the asking; 200 ms
  // keeps the test short.
  win().ping_limits.total = 200ms;  // a device that never answers is asked until then
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    fake_echo(c.echo, c.reason);
    click("Btn_Ping");
    EXPECT_EQ(ping_text(), c.text);
    EXPECT_EQ(ping_colour(), c.colour);
    EXPECT_EQ(win().Esegui_Ping, c.found);
    EXPECT_EQ(win().ping_, c.ping);
    EXPECT_TRUE(control<QPushButton>(win(), "Btn_Ping")->isEnabled());
  }
  // The last case was an error, so Next refuses. A count of 1 also proves that the three pings
  // reported their results in the label alone, without a box.
  click("Btn_Next");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// A user who may not ping at all (no ICMP socket, no ping program) reads the one sentence
// that says what to change, whole, without a word against the address.
TEST_F(BootTcpWindowTest, PingThatThisUserCannotSendShowsWhatToChangeWhole) {
  const std::string sentence = texts::tr(texts::own::kPingNotPossible);
  win().echo = [&](const std::string&, std::chrono::milliseconds) {
    // The third value, which fake_echo leaves out, sets this outcome apart from a plain Error,
    // whose text would tell the user to check the address.
    return platform::Echo_Outcome{Echo_Result::Error, "no ICMP socket, no ping program", true};
  };
  show();
  // Taken before the ping, because making room for the long sentence may change the window's size.
  const QSize designed = win().size();
  click("Btn_Ping");
  EXPECT_EQ(ping_text().toStdString(), sentence);
  EXPECT_EQ(ping_text().indexOf(QStringLiteral("Check the Ip Address")), -1);
  auto* label = control<QLabel>(win(), "LPing");
  // heightForWidth gives the height the wrapped text needs at the label's present width. The next
  // two checks keep the label above P_Bottom and inside the window.
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));  // not cut
  EXPECT_LE(label->geometry().bottom(), control<QWidget>(win(), "P_Bottom")->geometry().top());
  EXPECT_LE(label->geometry().right(), win().width());
  click("Btn_Next");
  EXPECT_EQ(boxes.shown.size(), 1u);

  // The next showing starts at the designed size again.
  win().hide();
  show();
  EXPECT_EQ(win().size(), designed);
}

TEST_F(BootTcpWindowTest, LastAddressFillsTheBoxesOnlyWhenValid) {
  const struct {
    std::string last;
    QStringList boxes;
  } cases[] = {
      {"192.168.2.205", {"1", "2", "3", "4"}},  // the settings' default: no update yet
      {" 10 . 0 . 0 . 7 ", {"10", "0", "0", "7"}},
      {"192.168.2", {"1", "2", "3", "4"}},
      {"192.168.2.300", {"1", "2", "3", "4"}},
      {"", {"1", "2", "3", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    win().hide();
    type_address("1", "2", "3", "4");
    ws.ip_address = c.last;
    show();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(box(k)->text(), c.boxes[k - 1]);
  }

  // Before any update the project's own gateway address: the BACnet/IP side's of a
  // BACnet/IP project, else the SNMP side's.
  const struct {
    const char* type;
    QStringList boxes;
  } projects[] = {{"0", {"10", "20", "30", "40"}}, {"1", {"172", "16", "0", "9"}}};
  for (const auto& p : projects) {
    SCOPED_TRACE(p.type);
    write("PROJECTS/P/ParGen.xml", std::string("<Par_Gen><BACnet_Master_Type>") + p.type +
                                       "</BACnet_Master_Type><BACnet_Master_IP1>10</BACnet_Master_IP1>"
                                       "<BACnet_Master_IP2>20</BACnet_Master_IP2><BACnet_Master_IP3>30</BACnet_Master_IP3>"
                                       "<BACnet_Master_IP4>40</BACnet_Master_IP4><SNMP_IP1>172</SNMP_IP1><SNMP_IP2>16</SNMP_IP2>"
                                       "<SNMP_IP3>0</SNMP_IP3><SNMP_IP4>9</SNMP_IP4></Par_Gen>");
    ws.ip_address = "192.168.2.205";
    show();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(box(k)->text(), p.boxes[k - 1]);
  }
}

TEST_F(BootTcpWindowTest, DotMovesTheFocusFromTheFirstThreeBoxesAndIsTypedInTheFourth) {
  show();
  // A widget has the keyboard focus only while its window is active, so the hasFocus() checks
  // below depend on this wait.
  win().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
  type_address("192", "168", "2", "20");
  box(1)->setFocus();
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(box(k)->hasFocus()) << k;
    QTest::keyClick(box(k), Qt::Key_Period, Qt::NoModifier);
    EXPECT_TRUE(box(k + 1)->hasFocus()) << k;
    EXPECT_FALSE(box(k)->text().contains('.')) << k;
  }
  // Moving on selected the next box's text: typing replaces it.
  QTest::keyClicks(box(4), "5.");
  EXPECT_EQ(box(4)->text(), "5.");
  // The four texts are joined as they stand, without a check: "5." in the last box gives an
  // address that ends in a dot.
  EXPECT_EQ(win().typed_address(), "192.168.2.5.");
}

TEST_F(BootTcpWindowTest, PingOfTheLoopbackFindsIt) {
  // Tries a real echo first, since the system may not let this user send one. Only an Error skips
  // the test; a loopback that merely stays silent goes on and fails below.
  const Echo_Outcome probe = platform::Icmp_Echo("127.0.0.1");
  if (probe.result == Echo_Result::Error) GTEST_SKIP() << "no ICMP echo here: " << probe.reason;
  show();
  type_address("127", "0", "0", "1");
  click("Btn_Ping");
  EXPECT_EQ(ping_text(), "Device Found!");
  EXPECT_TRUE(win().Esegui_Ping);
}

TEST_F(BootTcpWindowTest, UpdateStartsTheUpdaterWithTheNineFieldsAndShowsItsOutput) {
  EXPECT_EQ(win().updater_program, join_path(dir.str(), std::string("TCP_48153_Update") + build::kExecutableSuffix));
  write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
  show();
  type_address("127", "0", "0", "1");
  reach_options_page();
  use_recording_updater();
  win().Bank_Type_Update = 1;
  // A read-back needs its write: unticking Firmware unticks and disables its read-back.
  check("CB_Firmware")->setChecked(false);
  EXPECT_FALSE(check("CB_Read_Firm")->isChecked());
  EXPECT_FALSE(check("CB_Read_Firm")->isEnabled());
  EXPECT_TRUE(check("CB_Read_Conf")->isEnabled());

  click("Btn_Update");
  const std::string project = ws.project_folder;
  EXPECT_EQ(mosaicor::test::read_file(record_file()),
            "127.0.0.1\n2007\nNO\nNO\nPW\nPR\n1\n" + join_path(ws.master_folder, "Sim48153_MSTP_FixMap.sim") +
                "\n" + join_path(project, "bin") + "\n");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(shown("M_Output"));
  EXPECT_TRUE(output().contains("recorded 9 arguments")) << output().toStdString();
  EXPECT_FALSE(shown("PB_Busy"));
  EXPECT_TRUE(win().on_options_page());
  EXPECT_TRUE(control<QPushButton>(win(), "Btn_Update")->isEnabled());

  // The check boxes keep their state across showings; the output pane goes.
  show();
  EXPECT_FALSE(check("CB_Firmware")->isChecked());
  EXPECT_FALSE(check("CB_Read_Firm")->isChecked());
  check("CB_Firmware")->setChecked(true);  // the read-back can be ticked again
  EXPECT_TRUE(check("CB_Read_Firm")->isEnabled());
  EXPECT_FALSE(shown("M_Output"));
  EXPECT_EQ(win().height(), 233);
}

TEST_F(BootTcpWindowTest, UpdateRefusesWhatTheUpdaterMustNotReceive) {
  show();
  type_address("127", "0", "0", "1");
  reach_options_page();
  use_recording_updater();

  // 300 is above the 255 an address part may hold. Update checks the boxes again and does not rely
  // on the earlier ping.
  box(4)->setText("300");  // changed after the ping
  click("Btn_Update");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error!!! Check the Ip Address");

  box(4)->setText("1");
  // The XML breaks off before its closing tags, so it cannot be parsed. The address is valid
  // again, which leaves this as the only reason to refuse.
  write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>");
  click("Btn_Update");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_FALSE(boxes.shown[1].text.isEmpty());
  // The child creates this file when it runs, so its absence shows that neither refused update
  // started the updater.
  EXPECT_FALSE(fs::exists(record_file()));

  // A missing updater is reported, not passed over in silence.
  write("PROJECTS/P/ParGen.xml", "<ParGen/>");
  win().updater_program = folder("no-such-updater");
  click("Btn_Update");
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_TRUE(boxes.shown[2].text.contains("no-such-updater")) << boxes.shown[2].text.toStdString();
  EXPECT_TRUE(win().on_options_page());
}

TEST_F(BootTcpWindowTest, WaitEndsAtItsLimitAndTakesNoInputMeanwhile) {
  show();
  type_address("127", "0", "0", "1");
  reach_options_page();
  use_recording_updater(2000);
  // The child sleeps for 2000 ms, far past this limit, so the window has to give up waiting before
  // the program ends.
  win().updater_wait_limit = 300ms;

  bool checked_during_run = false;
  // The click below does not return until the wait is over, so this code can run only if the wait
  // handles events. The timer fires at 100 ms, well inside the 300 ms limit.
  QTimer::singleShot(100, &win(), [&] {
    checked_during_run = true;
    EXPECT_TRUE(win().updater_running());
    EXPECT_TRUE(shown("PB_Busy"));
    EXPECT_FALSE(control<QPushButton>(win(), "Btn_Update")->isEnabled());
    EXPECT_FALSE(check("CB_Conf")->isEnabled());
    EXPECT_FALSE(win().close());  // neither the close box
    win().reject();               // nor Escape ends the window
    EXPECT_TRUE(win().isVisible());
  });
  const auto start = std::chrono::steady_clock::now();
  click("Btn_Update");
  const auto waited = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(checked_during_run);  // the window kept handling its events
  EXPECT_GE(waited, 300ms);
  // Below the child's 2000 ms sleep, which proves that the limit ended the wait and not the end of
  // the program.
  EXPECT_LT(waited, 1900ms);
  EXPECT_TRUE(output().contains("still running after 0.3 s")) << output().toStdString();
  // False although the output says the program was still running: once the wait is given up, the
  // window takes input and can be closed again.
  EXPECT_FALSE(win().updater_running());
  EXPECT_FALSE(shown("PB_Busy"));
  EXPECT_TRUE(control<QPushButton>(win(), "Btn_Update")->isEnabled());
  EXPECT_TRUE(win().close());
}

// A fixed-size window narrower than its title makes the window manager cut the title, in
// every shipped language; the window widens only where the title needs it, and its bottom
// buttons keep to its right edge.
TEST_F(BootTcpWindowTest, TitleFitsTheTitleBarInEveryShippedLanguage) {
  for (const char* language : {"English", "Deutsch", "Italiano"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(texts::table().Load_Language_File(
        mosaicor::test::data_path(std::string("../../languages/") + language + ".lng").string()));
    win().Set_Lang();
    show();
    const int needed = TFBootTCP::title_bar_width(win().windowTitle());
    EXPECT_GE(win().width(), needed);
    EXPECT_EQ(win().width(), std::max(boot_tcp_layout::kClientWidth, needed));  // no wider than needed
    EXPECT_EQ(control<QWidget>(win(), "Btn_Next")->geometry().right() + 8 + 1, win().width());
    EXPECT_EQ(control<QWidget>(win(), "P_Title")->width(), win().width());
  }
  texts::table().Load_Default_Texts();
}

// The main window's Update Device opens it.
class BootTcpFromMainWindow : public ShellFixture {
 protected:
  void SetUp() override {
    start();
    fs::create_directories(dir.path() / "PROJECTS" / "P");
    activate_project(main().workspace(), "P");
  }
  TFMosaicoreFirmWare& main() { return app->main_window(); }
};

TEST_F(BootTcpFromMainWindow, UpdateDeviceOpensTheWindowWithTheCompiledBankType) {
  write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>1</BACnet_Master_Type></ParGen>");
  int opened_with = -1;
  on_next_modal([&](QDialog& dialog) {
    auto* boot = qobject_cast<TFBootTCP*>(&dialog);
    ASSERT_NE(boot, nullptr);
    opened_with = boot->Bank_Type_Update;
    EXPECT_FALSE(boot->on_options_page());
    dialog.reject();
  });
  control<QPushButton>(main(), "Btn_CreateBin")->click();
  EXPECT_EQ(opened_with, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// Pictures of both pages for docs/screenshots (scripts/screenshots.sh runs this under Xvfb).
class BootTcpScreenshots : public BootTcpWindowTest {};

TEST_F(BootTcpScreenshots, BothPagesAndARun) {
  const std::string out = screenshot_folder();
  const auto take = [&](const std::string& file) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win()));
    QTest::qWait(100);
    ASSERT_TRUE(win().grab().save(QString::fromStdString((fs::path(out) / file).string())));
  };
  show();
  fake_echo(Echo_Result::Answered);
  click("Btn_Ping");
  take("update-address-ping.png");
  fake_echo(Echo_Result::Error, "ICMP echo is not permitted for this user");
  click("Btn_Ping");
  take("update-ping-error.png");
  reach_options_page();
  check("CB_Read_Firm")->setChecked(false);
  take("update-options.png");
  // The child program under the updater's own name in the program folder.
  use_recording_updater(400);
  fs::create_symlink(MOSAICOR_CHILD_PROGRAM, dir.path() / "TCP_48153_Update");
  win().updater_program = join_path(dir.str(), "TCP_48153_Update");
  QTimer::singleShot(250, &win(), [&] { take("update-running.png"); });
  click("Btn_Update");
  take("update-options-output.png");
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
