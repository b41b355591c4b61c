#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/app/workspace.h"
#include "core/common/atomic_file.h"
#include "core/compiler/compile_state.h"
#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"
#include "core/editors/communication_layout.h"
#include "gui/communication/par_gen_window.h"
#include "gui/main/main_window.h"
#include "tests/gui/gui_fixture.h"
#include "core/project/par_gen.h"

namespace mosaicor::gui::test {
namespace {

namespace fs = std::filesystem;
using namespace par_gen;

// A document with the SNMP side on the dynamic map, version 3, "Auth Priv" and AES.
const char* const kAuthPrivDocument =
    "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_IP4>99</BACnet_Master_IP4>"
    "<SNMP_IP1>10</SNMP_IP1><SNMP_IP2>1</SNMP_IP2><SNMP_IP3>2</SNMP_IP3><SNMP_IP4>3</SNMP_IP4>"
    "<SNMP_Name_of_Station>a-station</SNMP_Name_of_Station><SNMP_Contact>ops</SNMP_Contact>"
    "<SNMP_MapType>1</SNMP_MapType><SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>alice</SNMP_VER3_USER>"
    "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY>secret1</SNMP_VER3_AUTHORITY>"
    "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE><SNMP_VER3_PRIVACY>abcd</SNMP_VER3_PRIVACY>"
    "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX></Par_Gen>";

// The communication window's helpers over either fixture: `win()` and `workspace()` say where
// the window and its workspace are.
template <typename Fixture>
class CommunicationFixture : public Fixture {
 protected:
  void TearDown() override {
    set_write_fault_injector(nullptr);
    win().hide();
  }
  virtual TFParGen& win() = 0;
  virtual Workspace& workspace() = 0;

  void open_project(const std::string& name) {
    fs::create_directories(this->dir.path() / "PROJECTS" / name);
    activate_project(workspace(), name);
  }
  std::string par_gen() { return workspace().paths.par_gen; }
  void write_par_gen(const std::string& text) { mosaicor::test::write_file(par_gen(), text); }
  // The saved document's key (nullopt: no document or no key).
  std::optional<std::string> saved(ParGen_Key key) {
    auto doc = ParGen_Document::load(par_gen());
    EXPECT_TRUE(doc.ok());
    return doc.ok() ? doc->key(key) : std::nullopt;
  }

  QLineEdit* edit(const char* name) { return this->template control<QLineEdit>(win(), name); }
  QComboBox* list(const char* name) { return this->template control<QComboBox>(win(), name); }
  QWidget* widget(const char* name) { return this->template control<QWidget>(win(), name); }
  bool shown(const char* name) { return widget(name)->isVisibleTo(&win()); }
  // The user picks an entry (the list's own signal, as a click raises it).
  void choose(const char* name, int index) {
    QComboBox* l = list(name);
    l->setCurrentIndex(index);
    emit l->activated(index);
  }
  // The user replaces a box's text by typing.
  void retype(const char* name, const QString& text) {
    QLineEdit* e = edit(name);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  void click(const char* name) { this->template control<QAbstractButton>(win(), name)->click(); }
  QRect geometry(const char* name) { return widget(name)->geometry(); }
};

// The window alone over a workspace whose configuration "Plant" is active.
class CommunicationWindowTest : public CommunicationFixture<WorkspaceFixture> {
 protected:
  void SetUp() override { open_project("Plant"); }
  TFParGen& win() override { return window; }
  Workspace& workspace() override { return ws; }

  TFParGen window{ws};
};

// The window as the main window's step opens it, over the program.
class CommunicationThroughMainWindow : public CommunicationFixture<ShellFixture> {
 protected:
  void SetUp() override {
    start();
    open_project("Plant");
  }
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  TFParGen& win() override { return app->par_gen(); }
  Workspace& workspace() override { return main().workspace(); }
};

TEST_F(CommunicationWindowTest, CreationStateCaptionsAndTypingLimits) {
  TFParGen& w = win();
  // Creation defaults, before any showing.
  EXPECT_EQ(edit("E_IP4")->text(), "5");
  EXPECT_EQ(edit("E_BACnet_Dev_Ide")->text(), "47808");
  EXPECT_EQ(edit("E_BACnet_TO_Poll")->text(), "1000");
  EXPECT_EQ(edit("E_SNMP_IP4")->text(), "5");
  EXPECT_EQ(list("CB_BACnet_Ser_Baud")->currentIndex(), 5);
  EXPECT_EQ(list("CB_SNMP_Version")->currentIndex(), 2);
  EXPECT_EQ(list("CB_SNMP_Map_Type")->itemText(1), "Dynamic Map (Recommended)");
  EXPECT_EQ(list("CB_SNMP_Secure_Lev")->count(), 3);
  EXPECT_FALSE(list("CB_BACnet_Type")->isEditable());
  EXPECT_EQ(w.windowTitle(), "Set Communication");
  EXPECT_EQ(control<QGroupBox>(w, "GB_SNMP")->title(), " SNMP ");
  EXPECT_EQ(caption(w, "L_BACnet_TO_Poll"), "TimeOut Polling (ms)");
  EXPECT_EQ(caption(w, "CB_SNMP_Priv_Pass_Hex"), "Hex");
  EXPECT_EQ(widget("Btn_SNMP_Collapse")->toolTip(), "Collapse");
  EXPECT_EQ(widget("Btn_BACnet_Type_Expande")->toolTip(), "Expand");
  EXPECT_EQ(edit("E_SNMP_Auth_Pass")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit("E_SNMP_Priv_Pass")->echoMode(), QLineEdit::Password);

  // A loaded text is shown whole and as stored; typing is limited and lower-cased.
  write_par_gen("<Par_Gen><BACnet_Master_IP_Device_Name>Name-Longer-Than15</BACnet_Master_IP_Device_Name>"
                "<SNMP_Location>0123456789012345</SNMP_Location></Par_Gen>");
  ASSERT_TRUE(w.FormShow());
  EXPECT_EQ(edit("E_BACnet_Name_Station")->text(), "Name-Longer-Than15");
  QTest::keyClicks(edit("E_BACnet_Name_Station"), "X");
  EXPECT_EQ(edit("E_BACnet_Name_Station")->text(), "Name-Longer-Than15");  // full: nothing enters
  retype("E_BACnet_Name_Station", "ABCdefGHIjklMNOpqr");
  EXPECT_EQ(edit("E_BACnet_Name_Station")->text(), "abcdefghijklmno");
  retype("E_SNMP_Name_Of_Station", "Station");
  EXPECT_EQ(edit("E_SNMP_Name_Of_Station")->text(), "station");
  QTest::keyClicks(edit("E_SNMP_Location"), "Z");
  EXPECT_EQ(edit("E_SNMP_Location")->text(), "0123456789012345");  // 16 is the limit
  retype("E_SNMP_User", "UserNameOfNineteen!!");
  EXPECT_EQ(edit("E_SNMP_User")->text(), "UserNameOfNineteen!");  // not lower-cased
}

TEST_F(CommunicationWindowTest, TypeSwitchKeepsBothSetsAndOKSavesBoth) {
  TFParGen& w = win();
  ASSERT_TRUE(w.FormShow());
  retype("E_IP4", "77");
  retype("E_PORT", "47809");
  retype("E_BACnet_TO_Poll", "2500");
  choose("CB_BACnet_Type", 1);
  EXPECT_FALSE(shown("GB_BACnet"));
  EXPECT_TRUE(shown("GB_BACnet_Serial"));
  retype("E_BACnet_Ser_ID", "12");
  choose("CB_BACnet_Ser_Baud", 3);
  choose("CB_BACnet_Type", 0);
  EXPECT_TRUE(shown("GB_BACnet"));
  EXPECT_FALSE(shown("GB_BACnet_Serial"));
  EXPECT_EQ(edit("E_IP4")->text(), "77");
  EXPECT_EQ(edit("E_PORT")->text(), "47809");
  choose("CB_BACnet_Type", 1);
  click("Btn_OK");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(saved(BACnet_Master_Type), "1");
  EXPECT_EQ(saved(BACnet_Master_IP4), "77");
  EXPECT_EQ(saved(BACnet_Master_Port), "47809");
  EXPECT_EQ(saved(BACnet_Master_TimeOut_Polling), "2500");
  EXPECT_EQ(saved(BACnet_Master_Ser_MAC_Address), "12");
  EXPECT_EQ(saved(BACnet_Master_Ser_Baud), "3");
  // The compiler reads what the window wrote, with MS/TP in force.
  auto state = std::make_unique<Compile_State>();
  ASSERT_TRUE(Read_ParGen(*state, par_gen()));
  EXPECT_EQ(state->Bank_Type, 1);
  EXPECT_EQ(state->Settings.Ser_Baud, 57600u);
  EXPECT_EQ(state->Settings.Ser_MAC_Address, 12);

  // Reopened, the saved MS/TP type shows the MS/TP group with its values.
  ASSERT_TRUE(w.FormShow());
  EXPECT_TRUE(shown("GB_BACnet_Serial"));
  EXPECT_EQ(edit("E_BACnet_Ser_ID")->text(), "12");
}

TEST_F(CommunicationWindowTest, WindowAppliesTheLayout) {
  TFParGen& w = win();
  write_par_gen(kAuthPrivDocument);
  ASSERT_TRUE(w.FormShow());
  // The groups at left 8, 296 wide, one below the other 6 apart (the type group at top 70);
  // OK and Cancel 7 below the SNMP group, the window 48 taller than its bottom.
  struct Layout {
    int type_height;
    bool bacnet_ip;
    int bacnet_height, snmp_height;
    bool version, user, security_level, authentication, privacy, hex_box;  // the SNMP rows shown
  };
  const auto expect_layout = [&](const char* what, const Layout& e) {
    SCOPED_TRACE(what);
    const int bacnet_top = 70 + e.type_height + 6, snmp_top = bacnet_top + e.bacnet_height + 6;
    const int buttons_top = snmp_top + e.snmp_height + 7, client_height = snmp_top + e.snmp_height + 48;
    EXPECT_EQ(geometry("GB_BACnet_Type"), QRect(8, 70, 296, e.type_height));
    const char* bacnet = e.bacnet_ip ? "GB_BACnet" : "GB_BACnet_Serial";
    EXPECT_TRUE(shown(bacnet));
    EXPECT_FALSE(shown(e.bacnet_ip ? "GB_BACnet_Serial" : "GB_BACnet"));
    EXPECT_EQ(geometry(bacnet), QRect(8, bacnet_top, 296, e.bacnet_height));
    EXPECT_EQ(geometry("GB_SNMP"), QRect(8, snmp_top, 296, e.snmp_height));
    if (client_height <= w.available_client_height()) {
      EXPECT_EQ(geometry("Btn_OK"), QRect(71, buttons_top, 112, 28));
      EXPECT_EQ(geometry("Btn_Cancel"), QRect(192, buttons_top, 112, 28));
      EXPECT_EQ(w.size(), QSize(312, client_height));
    } else {  // a screen too small for the window: the buttons' row stays at the bottom
      EXPECT_EQ(w.height(), w.available_client_height());
      EXPECT_EQ(geometry("Btn_OK"), QRect(71, w.height() - (client_height - buttons_top), 112, 28));
    }
    const std::pair<const char*, bool> rows[] = {
        {"CB_SNMP_Map_Type", true},    {"CB_SNMP_Version", e.version},
        {"L_SNMP_Version", e.version}, {"E_SNMP_User", e.user},
        {"CB_SNMP_Secure_Lev", e.security_level}, {"E_SNMP_Auth_Pass", e.authentication},
        {"L_SNMP_Auth_Mode", e.authentication},   {"E_SNMP_Priv_Pass", e.privacy},
        {"CB_SNMP_Priv_Mode", e.privacy},         {"CB_SNMP_Priv_Pass_Hex", e.hex_box},
    };
    for (const auto& [name, visible] : rows) EXPECT_EQ(shown(name), visible) << name;
  };

  // Auth Priv with AES: the Hex box shows and the privacy box sits right of it.
  expect_layout("AES", {57, true, 346, 587, true, true, true, true, true, true});
  EXPECT_TRUE(shown("CB_SNMP_Priv_Pass_Hex"));
  // Where the style draws a wider Hex box (Windows), the pass phrase starts after it.
  const int hex_end = geometry("CB_SNMP_Priv_Pass_Hex").right() + 1;
  EXPECT_EQ(geometry("E_SNMP_Priv_Pass"), QRect(111, 516, 163, 21).adjusted(std::max(0, hex_end - 111), 0, 0, 0));
  EXPECT_EQ(geometry("GB_SNMP").height(), geometry("CB_SNMP_Priv_Mode").bottom() + 1 + 15);
  EXPECT_LT(geometry("CB_SNMP_Priv_Pass_Hex").right(), geometry("E_SNMP_Priv_Pass").left());
  choose("CB_SNMP_Priv_Mode", 0);
  expect_layout("DES", {57, true, 346, 587, true, true, true, true, true, false});
  EXPECT_FALSE(shown("CB_SNMP_Priv_Pass_Hex"));
  EXPECT_EQ(geometry("E_SNMP_Priv_Pass"), QRect(82, 516, 192, 21));
  choose("CB_SNMP_Secure_Lev", 1);
  expect_layout("Auth NoPriv", {57, true, 346, 519, true, true, true, true, false, false});
  choose("CB_SNMP_Version", 0);
  expect_layout("version 1", {57, true, 346, 383, true, false, false, false, false, false});
  choose("CB_BACnet_Type", 1);
  expect_layout("MS/TP", {57, false, 283, 383, true, false, false, false, false, false});
  click("Btn_BACnet_Type_Collapse");
  expect_layout("type group collapsed", {26, false, 283, 383, true, false, false, false, false, false});
  EXPECT_FALSE(shown("CB_BACnet_Type"));
  click("Btn_BACnet_Type_Expande");
  EXPECT_TRUE(shown("CB_BACnet_Type"));
  expect_layout("type group expanded", {57, false, 283, 383, true, false, false, false, false, false});
}

// On a screen lower than the window (the test screen is 600 pixels high) the fields scroll
// and OK and Cancel stay in the window's bottom row; Enter in a field is OK.
TEST_F(CommunicationWindowTest, TallWindowScrollsAndKeepsOKAndCancelReachable) {
  TFParGen& w = win();
  write_par_gen(kAuthPrivDocument);
  ASSERT_TRUE(w.FormShow());
  w.show();
  const Communication_Layout l = Move_GroupBoxs(w.form(), w.flags);
  const QRect screen = w.screen()->availableGeometry();
  ASSERT_GT(l.client_height, screen.height()) << "the test screen is taller than the window";
  EXPECT_LE(w.frameGeometry().height(), screen.height());
  auto* area = control<QScrollArea>(w, "SA_Content");
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
  for (const char* button : {"Btn_OK", "Btn_Cancel"}) {
    EXPECT_TRUE(widget(button)->isVisible());
    EXPECT_LE(geometry(button).bottom(), w.height()) << button;
    EXPECT_GE(geometry(button).top(), area->geometry().bottom()) << button;
  }
  // The last field can be scrolled into view.
  area->ensureWidgetVisible(widget("CB_SNMP_Priv_Mode"));
  EXPECT_GT(area->verticalScrollBar()->value(), 0);

  QSignalSpy ok(control<QPushButton>(w, "Btn_OK"), &QPushButton::clicked);
  QTest::keyClick(edit("E_PORT"), Qt::Key_Return);
  EXPECT_EQ(ok.size(), 1);
  w.hide();
}

// A group expanded (or Dynamic Map chosen) grows the window in place: it moves up rather
// than running below the screen and cutting the OK / Cancel row.
TEST_F(CommunicationWindowTest, GrowingWindowStaysInsideTheScreen) {
  TFParGen& w = win();
  ASSERT_TRUE(w.FormShow());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  click("Btn_BACnet_IP_Collapse");
  click("Btn_SNMP_Collapse");
  const QRect room = w.screen()->availableGeometry();
  w.move(w.x(), w.y() + room.bottom() + 1 - w.frameGeometry().bottom() - 1);
  const int before = w.height();
  click("Btn_SNMP_Expande");
  ASSERT_GT(w.height(), before);
  QTRY_VERIFY(w.frameGeometry().bottom() <= room.bottom());
  EXPECT_GE(w.frameGeometry().top(), room.top());
  EXPECT_LE(w.mapToGlobal(geometry("Btn_OK").bottomLeft()).y(), room.bottom());
  w.hide();
}

TEST_F(CommunicationWindowTest, FixedMapHidesTheSNMPv3RowsYetSavesThem) {
  TFParGen& w = win();
  write_par_gen(kAuthPrivDocument);
  ASSERT_TRUE(w.FormShow());
  choose("CB_SNMP_Map_Type", 0);
  for (const char* row : {"CB_SNMP_Version", "E_SNMP_User", "CB_SNMP_Secure_Lev", "E_SNMP_Auth_Pass",
                          "CB_SNMP_Priv_Mode", "CB_SNMP_Priv_Pass_Hex", "L_SNMP_Priv_Pass"})
    EXPECT_FALSE(shown(row)) << row;
  EXPECT_TRUE(shown("CB_SNMP_Map_Type"));
  EXPECT_EQ(geometry("GB_SNMP").height(), communication_controls::CB_SNMP_Map_Type.bottom() + 15);
  click("Btn_OK");
  ASSERT_TRUE(boxes.shown.empty());
  EXPECT_EQ(saved(SNMP_MapType), "0");
  EXPECT_EQ(saved(SNMP_VERSION3), "1");
  EXPECT_EQ(saved(SNMP_VER3_USER), "alice");
  EXPECT_EQ(saved(SNMP_VER3_SECURITY_LEVEL), "Auth Priv");
  EXPECT_EQ(saved(SNMP_VER3_AUTHORITY), "secret1");
  EXPECT_EQ(saved(SNMP_VER3_AUTHORITY_MODE), "SHA");
  EXPECT_EQ(saved(SNMP_VER3_PRIVACY), "abcd");
  EXPECT_EQ(saved(SNMP_VER3_PRIVACY_MODE), "AES");
  EXPECT_EQ(saved(SNMP_VER3_PRIVACY_HEX), "1");
}

TEST_F(CommunicationWindowTest, DotMovesAlongTheBACnetAddressBoxesOnly) {
  TFParGen& w = win();
  ASSERT_TRUE(w.FormShow());
  w.show();
  const struct {
    const char* box;
    const char* focus_after;
  } cases[] = {
      {"E_IP1", "E_IP2"},   {"E_IP4", "E_SM1"},     {"E_SM4", "E_GAT1"},           {"E_GAT3", "E_GAT4"},
      {"E_GAT4", "E_GAT4"}, {"E_SNMP_IP1", "E_SNMP_IP1"}, {"E_SNMP_GAT4", "E_SNMP_GAT4"},
  };
  for (const auto& c : cases) {
    QLineEdit* box = edit(c.box);
    box->setFocus();
    const QString before = box->text();
    QTest::keyClick(box, '.');
    EXPECT_EQ(box->text(), before) << c.box;
    EXPECT_EQ(w.focusWidget(), widget(c.focus_after)) << c.box;
  }
  QTest::keyClick(edit("E_PORT"), '.');  // not an address box
  EXPECT_TRUE(edit("E_PORT")->text().endsWith('.'));
}

// An address typed whole into the first box lands in the four: each "." selects the next
// box's text, so typing replaces it. The boxes of both groups take digits only, three at
// most, and a dotted address pasted into the first box of a row fills the row.
TEST_F(CommunicationWindowTest, AddressBoxesTakeAnAddressAsTyped) {
  TFParGen& w = win();
  ASSERT_TRUE(w.FormShow());
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  edit("E_IP1")->setFocus();
  edit("E_IP1")->selectAll();
  for (const char c : std::string("10.1.1.50")) QTest::keyClick(QApplication::focusWidget(), c);
  const char* ip[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
  const char* expected[] = {"10", "1", "1", "50"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(edit(ip[k])->text(), expected[k]) << ip[k];

  for (const char* box : {"E_GAT2", "E_SNMP_IP1", "E_SNMP_SM4"}) {
    retype(box, "1a-2 345");
    EXPECT_EQ(edit(box)->text(), "123") << box;
  }
  QApplication::clipboard()->setText(QStringLiteral(" 172.16.0.254 "));
  const char* row[] = {"E_SNMP_GAT1", "E_SNMP_GAT2", "E_SNMP_GAT3", "E_SNMP_GAT4"};
  edit(row[0])->setFocus();
  QTest::keyClick(edit(row[0]), Qt::Key_V, Qt::ControlModifier);
  const char* pasted[] = {"172", "16", "0", "254"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(edit(row[k])->text(), pasted[k]) << row[k];
  EXPECT_TRUE(w.Is_Change);
  w.hide();
}

TEST_F(CommunicationThroughMainWindow, CollapsedSNMPGroupStaysCollapsedAcrossTypeSwitchAndReopening) {
  TFParGen& w = win();
  ASSERT_TRUE(w.FormShow());
  click("Btn_SNMP_Collapse");
  EXPECT_FALSE(w.flags.GB_SNMP_Visible);
  EXPECT_EQ(geometry("GB_SNMP").height(), 26);
  EXPECT_TRUE(shown("Btn_SNMP_Expande"));
  EXPECT_FALSE(shown("Btn_SNMP_Collapse"));
  EXPECT_FALSE(shown("L_SNMP_Name_Of_Station"));
  choose("CB_BACnet_Type", 1);
  EXPECT_EQ(geometry("GB_SNMP"), QRect(8, geometry("GB_BACnet_Serial").bottom() + 1 + 6, 296, 26));
  choose("CB_SNMP_Map_Type", 1);  // rows change, the strip stays
  EXPECT_EQ(geometry("GB_SNMP").height(), 26);

  // Closed with Cancel, then opened again from the main window's step.
  w.Btn_CancelClick();
  ASSERT_EQ(boxes.shown.size(), 1u);  // the changes above made it ask
  boxes.answers = {true};
  boxes.shown.clear();
  w.Btn_CancelClick();
  bool checked = false;
  on_next_modal([&](QDialog& d) {
    EXPECT_EQ(&d, &w);
    // Without a document the type is BACnet/IP again; the strip follows that group.
    EXPECT_EQ(geometry("GB_SNMP"), QRect(8, geometry("GB_BACnet").bottom() + 1 + 6, 296, 26));
    EXPECT_TRUE(shown("Btn_SNMP_Expande"));
    checked = true;
    d.reject();
  });
  control<QPushButton>(main(), "Btn_Prm_Gen")->click();
  EXPECT_TRUE(checked);

  ASSERT_TRUE(w.FormShow());
  click("Btn_SNMP_Expande");
  EXPECT_TRUE(w.flags.GB_SNMP_Visible);
  EXPECT_TRUE(shown("L_SNMP_Name_Of_Station"));
  EXPECT_EQ(geometry("GB_SNMP").height(), Move_GroupBoxs(w.form(), w.flags).snmp.height);
}

TEST_F(CommunicationWindowTest, ProjectWithoutDocumentKeepsTheEarlierSNMPValues) {
  TFParGen& w = win();
  write_par_gen(kAuthPrivDocument);
  ASSERT_TRUE(w.FormShow());
  open_project("Second");  // no ParGen.xml
  ASSERT_TRUE(w.FormShow());
  // Kept from the earlier project: address, version and SNMPv3 values.
  EXPECT_EQ(edit("E_SNMP_IP1")->text(), "10");
  EXPECT_EQ(edit("E_SNMP_IP4")->text(), "3");
  EXPECT_EQ(list("CB_SNMP_Version")->currentIndex(), 2);
  EXPECT_EQ(edit("E_SNMP_User")->text(), "alice");
  EXPECT_EQ(list("CB_SNMP_Secure_Lev")->currentIndex(), 2);
  EXPECT_EQ(list("CB_SNMP_Priv_Mode")->currentIndex(), 1);
  // Set afresh: the BACnet side and the SNMP name, contact, location and map type.
  EXPECT_EQ(edit("E_IP4")->text(), "10");
  EXPECT_EQ(edit("E_BACnet_Dev_Ide")->text(), "0");
  EXPECT_EQ(list("CB_BACnet_Ser_Baud")->currentIndex(), 0);
  EXPECT_EQ(edit("E_SNMP_Name_Of_Station")->text(), "SNMPdevice1");
  EXPECT_EQ(edit("E_SNMP_Contact")->text(), "");
  EXPECT_EQ(list("CB_SNMP_Map_Type")->currentIndex(), 0);
  EXPECT_FALSE(shown("CB_SNMP_Version"));  // laid out for the fixed map
  EXPECT_FALSE(w.Is_Change);
}

TEST_F(CommunicationWindowTest, CancelAndTheTitleBarCloseAskOnlyAfterAnEdit) {
  TFParGen& w = win();
  const auto open = [&](std::function<void(QDialog&)> act) {
    on_next_modal(std::move(act));
    return w.Show_Modal();
  };
  EXPECT_EQ(open([&](QDialog&) { click("Btn_Cancel"); }), QDialog::Rejected);
  EXPECT_TRUE(boxes.shown.empty());

  // An edit that restores the old text still counts.
  boxes.answers = {false, true};
  EXPECT_EQ(open([&](QDialog& d) {
              QTest::keyClicks(edit("E_PORT"), "1");
              QTest::keyClick(edit("E_PORT"), Qt::Key_Backspace);
              EXPECT_EQ(edit("E_PORT")->text(), "47808");
              click("Btn_Cancel");  // No: stays open
              EXPECT_TRUE(d.isVisible());
              click("Btn_Cancel");  // Yes
            }),
            QDialog::Rejected);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[0].text, "Do you want to exit without saving changes?");

  // The title bar's close box is Cancel: it asks after an edit (No stays), never before.
  boxes.shown.clear();
  boxes.answers = {false, true};
  EXPECT_EQ(open([&](QDialog& d) {
              choose("CB_SNMP_Auth_Mode", 1);
              control<QCheckBox>(w, "CB_EN_GAT")->click();
              EXPECT_TRUE(w.Is_Change);
              d.close();
              EXPECT_TRUE(d.isVisible());
              d.close();
            }),
            QDialog::Rejected);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "Do you want to exit without saving changes?");
  boxes.shown.clear();
  EXPECT_EQ(open([&](QDialog& d) { d.close(); }), QDialog::Rejected);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(fs::exists(par_gen()));
}

// The SNMPv3 pass phrases are masked; the eye at the end of each box shows the phrase while
// it is ticked, to check what was typed.
TEST_F(CommunicationWindowTest, PassPhrasesAreMaskedUntilTheirEyeIsTicked) {
  TFParGen& w = win();
  w.show();
  ASSERT_TRUE(w.FormShow());
  for (const char* name : {"E_SNMP_Auth_Pass", "E_SNMP_Priv_Pass"}) {
    SCOPED_TRACE(name);
    QLineEdit* pass = edit(name);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    auto* eye = pass->findChild<QAction*>(QStringLiteral("A_Show_Pass"));
    ASSERT_NE(eye, nullptr);
    EXPECT_FALSE(eye->toolTip().isEmpty());
    eye->trigger();
    EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
    eye->trigger();
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
  }
  EXPECT_FALSE(w.Is_Change) << "showing is no edit";
}

TEST_F(CommunicationThroughMainWindow, OKRefusesInvalidEntriesAndSurvivesAFailedSave) {
  TFParGen& w = win();
  w.show();
  ASSERT_TRUE(w.FormShow());
  retype("E_IP3", "");
  click("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Error BACnet!! IP Address 3 must be between 0 and 255");
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(fs::exists(par_gen()));

  retype("E_IP3", "0");
  choose("CB_SNMP_Map_Type", 1);
  set_write_fault_injector([](WriteStep step, const std::string&) { return step == WriteStep::Rename; });
  boxes.shown.clear();
  click("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_FALSE(boxes.shown[0].text.isEmpty());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Is_Change);
  EXPECT_EQ(edit("E_IP3")->text(), "0");
  EXPECT_EQ(list("CB_SNMP_Map_Type")->currentIndex(), 1);
  EXPECT_FALSE(fs::exists(par_gen()));
  set_write_fault_injector(nullptr);
  w.hide();

  // Through the main window's step: OK saves, then Select_Type enables the SNMP steps.
  write_par_gen("<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  main().Select_Type();
  ASSERT_FALSE(control<QPushButton>(main(), "Btn_SNMP_Trap")->isEnabled());
  boxes.shown.clear();
  on_next_modal([&](QDialog&) {
    choose("CB_SNMP_Map_Type", 1);
    click("Btn_OK");
  });
  control<QPushButton>(main(), "Btn_Prm_Gen")->click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(saved(SNMP_MapType), "1");
  EXPECT_TRUE(control<QPushButton>(main(), "Btn_SNMP_Trap")->isEnabled());
}

// SNMPv3 Auth Priv with a pass phrase agents refuse: a warning on OK, not a refusal (the
// hexadecimal privacy key of the document is no pass phrase).
TEST_F(CommunicationWindowTest, OKWarnsOfSNMPv3PassPhrasesAgentsRefuse) {
  write_par_gen(kAuthPrivDocument);
  TFParGen& w = win();
  w.show();
  ASSERT_TRUE(w.FormShow());
  retype("E_SNMP_User", "");
  click("Btn_OK");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[0].text,
            "SNMPv3 Auth Priv without a user name: SNMPv3 agents refuse it.\n"
            "SNMPv3 Auth Priv: the pass phrase of \"Authority\" is shorter than 8 characters, the least SNMPv3 "
            "agents accept.\n\nSave all the same?");
  EXPECT_TRUE(w.isVisible());
  boxes.answers = {true};
  click("Btn_OK");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A changed SNMPv3 pass phrase is asked once more on OK (the rows leave no room for a second
// box); a different second entry names its box and saves nothing, Cancel saves nothing.
TEST_F(CommunicationWindowTest, OKAsksAChangedPassPhraseOnceMore) {
  struct Case {
    const char* name;
    QString auth_again;  // empty: the confirmation is cancelled
    QString priv;        // empty: the privacy phrase is left as it was
    QString priv_again;
    QString error;       // empty: saved
  };
  const QString mismatch = QStringLiteral("The pass phrases do not match (%1). Nothing was saved: enter the pass phrase again.");
  const std::vector<Case> cases = {
      {"confirmed", "long-secret", "", "", ""},
      {"authority differs", "long-secreT", "", "", mismatch.arg("Authority")},
      {"privacy differs", "long-secret", "0011aabb", "0011aabc", mismatch.arg("Privacy")},
      {"both confirmed", "long-secret", "0011aabb", "0011aabb", ""},
      {"cancelled", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_par_gen(kAuthPrivDocument);
    boxes.shown.clear();
    TFParGen& w = win();
    w.show();
    ASSERT_TRUE(w.FormShow());
    retype("E_SNMP_Auth_Pass", "long-secret");
    if (!c.priv.isEmpty()) retype("E_SNMP_Priv_Pass", c.priv);
    int asked = 0;
    const auto answer = [&](QDialog& d, const QString& again) {
      ++asked;
      EXPECT_EQ(d.objectName(), "TFConfirmPass");
      auto* box = d.findChild<QLineEdit*>(QStringLiteral("E_Confirm_Pass"));
      EXPECT_EQ(box->echoMode(), QLineEdit::Password);
      if (again.isEmpty()) return d.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
      QTest::keyClicks(box, again);
      d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    };
    on_next_modal([&](QDialog& d) {
      // The privacy box is asked after a matching authority.
      if (!c.priv.isEmpty() && c.auth_again == "long-secret")
        on_next_modal([&](QDialog& second) { answer(second, c.priv_again); });
      answer(d, c.auth_again);
    });
    click("Btn_OK");
    EXPECT_EQ(asked, c.priv.isEmpty() || c.auth_again != "long-secret" ? 1 : 2);
    const bool saved_now = c.error.isEmpty() && !c.auth_again.isEmpty();
    EXPECT_EQ(w.isVisible(), !saved_now);
    if (c.error.isEmpty()) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].kind, "error");
      EXPECT_EQ(boxes.shown[0].text, c.error);
    }
    EXPECT_EQ(saved(ParGen_Key::SNMP_VER3_AUTHORITY), saved_now ? "long-secret" : "secret1");
    w.hide();
  }
}

TEST_F(CommunicationWindowTest, TypeOutsideTheListAndMalformedDocument) {
  TFParGen& w = win();
  // A hand-edited type: no entry selected, the MS/TP group, no BACnet rule, saved as -1.
  write_par_gen("<Par_Gen><BACnet_Master_Type>7</BACnet_Master_Type>"
                "<BACnet_Master_Ser_Max_Master>0</BACnet_Master_Ser_Max_Master></Par_Gen>");
  ASSERT_TRUE(w.FormShow());
  EXPECT_EQ(list("CB_BACnet_Type")->currentIndex(), -1);
  EXPECT_TRUE(shown("GB_BACnet_Serial"));
  EXPECT_FALSE(shown("GB_BACnet"));
  retype("E_IP1", "abc");
  click("Btn_OK");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(saved(BACnet_Master_Type), "-1");

  // Not well-formed: the reader's message, and the window does not open.
  write_par_gen("<Par_Gen><SNMP_MapType>1</SNMP_MapType>");
  retype("E_SNMP_Contact", "kept");
  bool opened = false;
  QTimer::singleShot(0, &w, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      d->reject();
    }
  });
  EXPECT_EQ(w.Show_Modal(), QDialog::Rejected);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(edit("E_SNMP_Contact")->text(), "kept");
  QApplication::processEvents();  // the check above runs and finds no window open
  EXPECT_FALSE(opened);
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// Pictures for docs/screenshots (scripts/screenshots.sh sets MOSAICOR_SCREENSHOT_DIR).
class CommunicationScreenshots : public CommunicationWindowTest {
 protected:
  void SetUp() override {
    const std::string out = screenshot_folder();
    out_ = out;
    CommunicationWindowTest::SetUp();
  }
  void take(const std::string& file) {
    TFParGen& w = win();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(100);
    ASSERT_TRUE(w.grab().save(QString::fromStdString((fs::path(out_) / file).string())));
  }
  std::string out_;
};

TEST_F(CommunicationScreenshots, Windows) {
  write_par_gen(kAuthPrivDocument);
  ASSERT_TRUE(win().FormShow());
  take("communication-bacnet-ip-snmpv3-auth-priv-aes.png");

  write_par_gen("<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  ASSERT_TRUE(win().FormShow());
  take("communication-bacnet-mstp-fixed-map.png");

  click("Btn_SNMP_Collapse");
  take("communication-collapsed-group.png");
}

// On a laptop screen (scripts/screenshots.sh runs it on a 1366 x 768 screen): the whole
// screen, with the window's fields scrolling and OK and Cancel in sight.
TEST_F(CommunicationScreenshots, OnALaptopScreen) {
  TFParGen& w = win();
  if (w.screen()->geometry().height() > 800) GTEST_SKIP() << "needs a screen of 768 pixels";
  fs::remove(par_gen());  // the default state: a project without the document
  ASSERT_TRUE(w.FormShow());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(200);
  EXPECT_LE(w.frameGeometry().bottom(), w.screen()->availableGeometry().bottom());
  const QPixmap screen = w.screen()->grabWindow(0);
  ASSERT_TRUE(screen.save(QString::fromStdString((fs::path(out_) / "communication-1366x768.png").string())));
}

// On a 1600 x 1000 screen (scripts/screenshots.sh): Dynamic Map grows the window, which
// moves up so that OK and Cancel stay in sight.
TEST_F(CommunicationScreenshots, DynamicMapOnA1600x1000Screen) {
  TFParGen& w = win();
  if (w.screen()->geometry().height() != 1000) GTEST_SKIP() << "needs a screen of 1000 pixels";
  fs::remove(par_gen());
  ASSERT_TRUE(w.FormShow());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  choose("CB_SNMP_Map_Type", 1);
  QTest::qWait(200);
  const QRect room = w.screen()->availableGeometry();
  EXPECT_LE(w.frameGeometry().bottom(), room.bottom());
  EXPECT_LE(w.mapToGlobal(geometry("Btn_OK").bottomLeft()).y(), room.bottom());
  const QPixmap screen = w.screen()->grabWindow(0);
  ASSERT_TRUE(screen.save(QString::fromStdString((fs::path(out_) / "communication-1600x1000-dynamic-map.png").string())));
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
