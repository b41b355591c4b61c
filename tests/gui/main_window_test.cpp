/*
 * Runs the real main window over a temporary folder and checks its captions, buttons, timer, saved
 * files and the windows it opens. A test usually writes the settings and configuration files
 * first, because start() reads them, and then clicks controls by object name. The outcome is read
 * from the window, the disk and the records of the fake message boxes, version check and browser.
 * Step windows are replaced by callbacks, so a test sees when a step would open one and can act in
 * its place.
 */
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "core/app/workspace.h"
#include "gui/main/main_window.h"
#include "gui/options/soft_options_window.h"
#include "gui/project/new_project_window.h"
#include "tests/gui/gui_fixture.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui::test {
namespace {

namespace fs = std::filesystem;

// The arguments go into the XML unescaped, so they must not contain markup characters. With the
// defaults both flags are "0", which leaves the version timer off.
std::string settings_with(const std::string& project, const std::string& internet = "0",
                          const std::string& update = "0") {
  return "<Conf_Settings><lastproj><projectname>" + project +
         "</projectname></lastproj><lastinternet><enable_internet>" + internet + "</enable_internet><enable_update>" +
         update + "</enable_update></lastinternet></Conf_Settings>";
}

class MainWindowTest : public ShellFixture {
 protected:
  // Valid only after start(); another start() destroys the window, so references and control
  // pointers from before it must not be kept.
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  void click(const char* name) { control<QAbstractButton>(main(), name)->click(); }
  QTimer* timer() { return main().findChild<QTimer*>(QStringLiteral("Timer_Update")); }
  // The two SNMP buttons have to agree, so the state of one is returned for both and a difference
  // fails the test.
  bool snmp_steps_enabled() {
    const bool trap = control<QPushButton>(main(), "Btn_SNMP_Trap")->isEnabled();
    EXPECT_EQ(trap, control<QPushButton>(main(), "Btn_SNMP_MIB")->isEnabled());
    return trap;
  }
};

TEST_F(MainWindowTest, FirstStartInAnEmptyFolder) {
  start();
  for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(fs::is_directory(dir.path() / sub)) << sub;
  EXPECT_FALSE(main().workspace().has_project());
  EXPECT_EQ(caption(main(), "L_Name_Conf"), "None Configuration Opened ");
  EXPECT_EQ(caption(main(), "L_Name_Conf_L2"), "Use Step1 to open or create new configuration");
  EXPECT_EQ(main().workspace().language, "English");
  EXPECT_FALSE(timer()->isActive());
  EXPECT_EQ(main().windowTitle(), "Velmora - Configurator CS48153 - BACnet Master / SNMP ");
  EXPECT_EQ(main().size(), QSize(694, 484));
  EXPECT_EQ(caption(main(), "L_Step_6"), "Step 6");
  EXPECT_EQ(caption(main(), "Btn_CreateBin"), "Update Device");
  EXPECT_EQ(control<QToolButton>(main(), "Btn_Close")->toolTip(), "Close Configurator");
  // isVisibleTo() tells whether the label would show if the window did, so the check does not
  // depend on the window being on screen.
  EXPECT_FALSE(control<QLabel>(main(), "L_Step_7")->isVisibleTo(&main()));
  EXPECT_FALSE(control<QLabel>(main(), "LL_Update")->isVisibleTo(&main()));
}

TEST_F(MainWindowTest, ReopensTheRememberedConfigurationOnlyWhenItsFolderExists) {
  write("Mosaicor.xml", settings_with("Plant A"));
  fs::create_directories(dir.path() / "PROJECTS" / "Plant A");
  start();
  EXPECT_EQ(main().workspace().project_name, "Plant A");
  EXPECT_EQ(caption(main(), "L_Name_Conf"), "Opened Configuration of the Converter : ");
  EXPECT_EQ(caption(main(), "L_Name_Conf_L2"), "Plant A");

  app.reset();
  // Only the folder is removed by the test, so a remembered name alone must not be enough to open
  // a configuration.
  fs::remove_all(dir.path() / "PROJECTS" / "Plant A");
  start();
  EXPECT_FALSE(main().workspace().has_project());
  EXPECT_EQ(caption(main(), "L_Name_Conf"), "None Configuration Opened ");
  EXPECT_EQ(caption(main(), "L_Name_Conf_L2"), "Use Step1 to open or create new configuration");
}

TEST_F(MainWindowTest, StepsWithoutAConfigurationAnswerProjectNotValid) {
  start();
  int opened = 0;
  StepWindows steps;
  // All four callbacks share one counter, so a single check at the end shows that none of them
  // ran.
  steps.communication = steps.bacnet_access = steps.snmp_access = steps.snmp_mib = [&] { ++opened; };
  main().set_step_windows(steps);
  for (const char* step : {"Btn_Prm_Gen", "Btn_Set_BACnet_Access", "Btn_SNMP_Trap", "Btn_SNMP_MIB", "Btn_CreateBin"}) {
    // Emptied for every step, so the size of 1 below counts this click alone.
    boxes.shown.clear();
    click(step);
    ASSERT_EQ(boxes.shown.size(), 1u) << step;
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].text, "Error! Project not Valid");
  }
  EXPECT_EQ(opened, 0);
  // With an empty project name, PROJECTS/name/bin would collapse to PROJECTS/bin, which is where
  // stray bank files would appear.
  EXPECT_FALSE(fs::exists(dir.path() / "PROJECTS" / "bin"));
}

TEST_F(MainWindowTest, FirstStepsAlwaysWorkWithoutAConfiguration) {
  start();
  for (const char* button : {"Btn_New", "Btn_Open", "Btn_Info", "Btn_Opz"}) {
    bool opened = false;
    // Armed before the click, because click() does not return until the dialog is rejected.
    on_next_modal([&](QDialog& dialog) {
      opened = true;
      dialog.reject();
    });
    click(button);
    EXPECT_TRUE(opened) << button;
  }
  EXPECT_TRUE(boxes.shown.empty());
  click("Btn_Close");
  // The test wrote no settings file, so this one was made by the program.
  EXPECT_TRUE(fs::exists(dir.path() / "Mosaicor.xml"));
}

// An installed program: the settings, projects and languages are the user's, the language
// files come from the program folder.
TEST_F(MainWindowTest, PerUserLayoutKeepsTheProgramFolderUntouched) {
  write("program/LANGUAGE/Italiano.lng", "STR0015 = Nuova Configurazione\n");
  write("user/PROJECTS/Plant A/ParGen.xml", "<Par_Gen/>");
  write("user/Mosaicor.xml", "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
                             "<lastlang><language>Italiano</language></lastlang></Conf_Settings>");
  // The first folder is the program's, the second the user's.
  start({folder("program"), folder("user")});
  EXPECT_EQ(caption(main(), "Btn_New"), "Nuova Configurazione");
  EXPECT_EQ(main().workspace().project_folder, folder("user/PROJECTS/Plant A"));
  EXPECT_EQ(main().workspace().program_folder, folder("program"));
  click("Btn_Close");
  // The file named Plant A before the start too, so this checks that saving on close kept the
  // name.
  EXPECT_EQ(read_settings(folder("user/Mosaicor.xml")).project_name, "Plant A");
  // LANGUAGE is not in this list because the test itself put it beside the program.
  for (const char* beside_program : {"Mosaicor.xml", "PROJECTS", "MASTER"})
    EXPECT_FALSE(fs::exists(dir.path() / "program" / beside_program)) << beside_program;
}

TEST_F(MainWindowTest, SelectTypeEnablesTheSnmpStepsByMapType) {
  write("Mosaicor.xml", settings_with("P"));
  fs::create_directories(dir.path() / "PROJECTS" / "P");
  start();
  const std::string par_gen = "PROJECTS/P/ParGen.xml";
  // Only a map type of 1 enables the steps, or having no document at all. A document without the
  // tag disables them, as do 0, 2 and the non-number "x". A blank before the 1 is accepted and the
  // name of the root element does not matter.
  const struct {
    const char* document;  // nullptr: no ParGen.xml
    bool enabled;
  } cases[] = {
      {nullptr, true},
      {"<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", true},
      {"<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", false},
      {"<ParGen><SNMP_MapType>2</SNMP_MapType></ParGen>", false},
      {"<ParGen><SNMP_MapType>x</SNMP_MapType></ParGen>", false},
      {"<ParGen><BACnet_Master_Type>0</BACnet_Master_Type></ParGen>", false},
      {"<Anything><SNMP_MapType> 1</SNMP_MapType></Anything>", true},
  };
  for (const auto& c : cases) {
    // Removes the document of the previous case, so that nullptr really means no file.
    fs::remove(dir.path() / par_gen);
    if (c.document) write(par_gen, c.document);
    main().Select_Type();
    EXPECT_EQ(snmp_steps_enabled(), c.enabled) << (c.document ? c.document : "no ParGen.xml");
  }
  EXPECT_TRUE(boxes.shown.empty());

  // Not well-formed: the parser's message, and the buttons keep their state.
  for (const bool before : {true, false}) {
    // Brings the buttons to a known state first: map type 1 enables them, and a document without
    // the tag disables them. Trying both shows that the broken document changes nothing, rather
    // than happening to give the same state.
    write(par_gen, before ? "<P><SNMP_MapType>1</SNMP_MapType></P>" : "<P/>");
    main().Select_Type();
    boxes.shown.clear();
    // The closing ParGen tag is left out. The map type of 1 can still be read in the text, but it
    // must not enable buttons that were disabled.
    write(par_gen, "<ParGen><SNMP_MapType>1</SNMP_MapType>");
    main().Select_Type();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(snmp_steps_enabled(), before);
  }
}

TEST_F(MainWindowTest, SetCommunicationRunsSelectTypeAfterItsWindow) {
  write("Mosaicor.xml", settings_with("P"));
  fs::create_directories(dir.path() / "PROJECTS" / "P");
  start();
  // There is no ParGen.xml yet, so the steps start enabled and the change below can be seen.
  main().Select_Type();
  ASSERT_TRUE(snmp_steps_enabled());
  StepWindows steps;
  // Plays the part of a user who saves map type 0 in the window. The buttons go off only if
  // Select_Type reads the file after this callback has returned.
  steps.communication = [&] { write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>"); };
  main().set_step_windows(steps);
  click("Btn_Prm_Gen");
  EXPECT_FALSE(snmp_steps_enabled());
}

TEST_F(MainWindowTest, UpdateDeviceWritesTheBanksThenOpensTheUpdateWindowForBankTypes0To2) {
  write("Mosaicor.xml", settings_with("P"));
  fs::create_directories(dir.path() / "PROJECTS" / "P");
  start();
  std::vector<int> opened_with;
  StepWindows steps;
  steps.device_update = [&](int bank_type) { opened_with.push_back(bank_type); };
  main().set_step_windows(steps);
  const fs::path bin = dir.path() / "PROJECTS" / "P" / "bin";

  click("Btn_CreateBin");  // no ParGen.xml: BACnet/IP
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(opened_with, std::vector<int>{0});
  EXPECT_TRUE(fs::exists(bin / "bank1.bin"));
  EXPECT_TRUE(fs::exists(bin / "bank2.bin"));

  // Clears the output of the first run, so the file found at the end can only come from the
  // second.
  fs::remove_all(bin);
  write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>3</BACnet_Master_Type></ParGen>");
  click("Btn_CreateBin");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error with banks created!");
  EXPECT_EQ(main().Bank_Type, 3);
  // Still the one entry from the first click: bank type 3 gets the error box instead of the update
  // window.
  EXPECT_EQ(opened_with.size(), 1u);
  EXPECT_TRUE(fs::exists(bin / "bank1.bin"));  // written whatever the bank type
}

TEST_F(MainWindowTest, VersionTimerFirstAfterAMinuteThenEveryTwoHours) {
  write("Mosaicor.xml", settings_with("", "1", "1"));
  start();
  ASSERT_TRUE(timer()->isActive());
  // In milliseconds: 60000 is one minute, and the 7200000 expected below is 2 x 60 x 60 x 1000,
  // two hours.
  EXPECT_EQ(timer()->interval(), 60000);

  newer_version = true;
  // Calls the timer's handler directly instead of waiting a minute. The fake check answers before
  // this returns, so the notice and the new interval can be tested at once.
  main().Timer_UpdateTimer();
  EXPECT_EQ(version_checks, 1);
  EXPECT_TRUE(timer()->isActive());
  EXPECT_EQ(timer()->interval(), 7200000);
  auto* notice = control<QLabel>(main(), "LL_Update");
  EXPECT_TRUE(notice->isVisibleTo(&main()));
  EXPECT_TRUE(notice->text().contains("New Version Available. Click Here for more Details"));
  // Emits the label's signal in place of a click on the link; the fake browser only records the
  // address.
  emit notice->linkActivated(QStringLiteral("http://www.example.com/Home/download/download.asp#GW48153"));
  ASSERT_EQ(opened_urls.size(), 1u);

  newer_version = false;
  main().Timer_UpdateTimer();
  EXPECT_FALSE(notice->isVisibleTo(&main()));

  // Switching the check off and on in the options keeps the two-hour interval.
  main().enable_update_timer(false);
  EXPECT_FALSE(timer()->isActive());
  main().enable_update_timer(true);
  EXPECT_EQ(timer()->interval(), 7200000);
}

TEST_F(MainWindowTest, OnlyBothFlagsStartTheTimer) {
  // The first element names std::pair, which gives the list its type; the bare braces after it are
  // converted to that type.
  for (const auto& [internet, update] : {std::pair{"1", "0"}, {"0", "1"}}) {
    write("Mosaicor.xml", settings_with("", internet, update));
    // Each round builds a new program, which is what makes it read the settings just written.
    start();
    EXPECT_FALSE(timer()->isActive()) << internet << update;
  }
}

TEST_F(MainWindowTest, ClosingSavesTheSettings) {
  start();
  main().workspace().ip_address = "10.0.0.7";
  // The < and & would break the XML if written as they are, so this text comes back whole only
  // when saving escapes it and reading undoes that.
  main().workspace().language = "Fran<ais & co";
  main().close();
  const AppSettings saved = read_settings(folder("Mosaicor.xml"));
  EXPECT_EQ(saved.ip_address, "10.0.0.7");
  EXPECT_EQ(saved.language, "Fran<ais & co");
  EXPECT_EQ(saved.project_name, "");
}

TEST_F(MainWindowTest, WebAddressLabelOpensTheHomePageOrSaysItCouldNot) {
  start();
  auto* label = control<QLabel>(main(), "L_Velmora");
  EXPECT_FALSE(label->text().isEmpty());
  EXPECT_EQ(label->pos(), QPoint(565, 348));
  // The event is a button release, whatever the variable is called; the label opens the page on it
  // without a press before.
  QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(label, &press);
  ASSERT_EQ(opened_urls.size(), 1u);
  // Compares only the end of the address, so the host is not fixed by this test.
  EXPECT_TRUE(opened_urls[0].ends_with("/HOME/default.asp?frompg=CS48153")) << opened_urls[0];
  EXPECT_TRUE(boxes.shown.empty());

  // No browser started: an error box with the address, not silence.
  browser_opens = false;
  QApplication::sendEvent(label, &press);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  // The fake browser records an address before it answers false, so the refused one is the second
  // entry.
  EXPECT_EQ(boxes.shown[0].text, qtr(texts::own::kOpenFailed).arg(qstr(opened_urls[1])));
}

// A window of a later step: counts its Set_Lang calls.
struct CountingWindow : LocalizedWindow {
  // Counts only; it sets no texts, so it needs no controls of its own.
  void Set_Lang() override { ++calls; }
  int calls = 0;
};

TEST_F(MainWindowTest, ChangeLanguageReachesEveryRegisteredWindow) {
  write("LANGUAGE/Italiano.lng", "STR0015 = Nuova Configurazione\nSTR0100 = Crea Nuova Configurazione\n");
  start();
  CountingWindow later;
  main().register_localized(&later);
  std::string language = "Italiano";
  // Fills the shared text table first; Change_Language then has the windows take their texts from
  // it, so the order of the two calls matters.
  texts::table().Load_Language(folder("LANGUAGE"), language);
  main().Change_Language();
  // Exactly one call, so registering the window did not set its language as well.
  EXPECT_EQ(later.calls, 1);
  EXPECT_EQ(caption(main(), "Btn_New"), "Nuova Configurazione");
  // A window other than the main one, to show that the change goes beyond the window it was called
  // on.
  EXPECT_EQ(app->new_project().windowTitle(), "Crea Nuova Configurazione");
}

}  // namespace
}  // namespace mosaicor::gui::test
