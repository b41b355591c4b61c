/*
 * Drives the options window and checks both what the user sees and what reaches the workspace and
 * Mosaicor.xml. A test writes the language files, flags or settings it needs, calls start(), and
 * only then reaches the window through app. It then either calls FormShow() to fill the pages
 * without a modal loop, or queues a callback with on_next_modal and clicks Btn_Opz, so the
 * callback runs while the window is modal. Questions and messages land in boxes.shown and take
 * their replies from boxes.answers.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QApplication>
#include <QTest>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "core/app/workspace.h"
#include "gui/main/main_window.h"
#include "gui/options/soft_options_window.h"
#include "gui/project/new_project_window.h"
#include "tests/gui/gui_fixture.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui::test {
namespace {

class OptionsWindowTest : public ShellFixture {
 protected:
  TFSoftOptions& options() { return app->options(); }
  Workspace& ws() { return app->main_window().workspace(); }

  // Without entries the file holds just its heading line, which is enough for the language to be
  // listed. Each entry must end with its own line break.
  void add_language(const std::string& name, const std::string& entries = "") {
    write("LANGUAGE/" + name + ".lng", "; " + name + "\n" + entries);
  }
  // QImage::save creates no folders, so LANGUAGE has to exist first; the flag test calls
  // add_language before this. A failed ASSERT leaves only this helper, and the calling test goes
  // on.
  void add_flag(const std::string& file) {
    QImage flag(48, 48, QImage::Format_RGB32);
    flag.fill(Qt::red);
    ASSERT_TRUE(flag.save(QString::fromStdString(folder("LANGUAGE/" + file)), "BMP"));
  }
  // isVisibleTo answers as if the options window were on screen, so the check also holds after a
  // bare FormShow(), where isVisible() would depend on the window itself.
  bool shown(const char* name) { return control<QWidget>(options(), name)->isVisibleTo(&options()); }
  QCheckBox* box(const char* name) { return control<QCheckBox>(options(), name); }
};

TEST_F(OptionsWindowTest, SevenLanguagesMakeTwoPages) {
  // A page has six slots, so the seventh name alone makes page 2. The mixed case matters: a
  // case-sensitive sort would put "english" and "italiano" after "Polski".
  for (const char* name : {"Deutsch", "english", "Espanol", "Francais", "italiano", "Nederlands", "Polski"})
    add_language(name);
  start();
  options().FormShow();
  // SL_Languages keeps the file names with their extension, while the slots show them without it.
  EXPECT_EQ(options().SL_Languages.front(), "Deutsch.lng");
  EXPECT_EQ(options().SL_Languages[1], "english.lng");  // sorted without regard to case
  EXPECT_EQ(caption(options(), "L_L6"), "Nederlands");
  for (const char* slot : {"L_L1", "L_L6"}) EXPECT_TRUE(shown(slot));
  EXPECT_TRUE(shown("Btn_Next"));
  EXPECT_FALSE(shown("Btn_Prev"));
  EXPECT_EQ(caption(options(), "L_Page_Lang"), "Page 1 / 2");

  control<QPushButton>(options(), "Btn_Next")->click();
  EXPECT_EQ(options().Show_Page, 2);
  EXPECT_EQ(caption(options(), "L_L1"), "Polski");
  EXPECT_TRUE(shown("L_L1"));
  // Slots past the end of the list must be hidden together with their flags, or the names of page
  // 1 would still stand beside Polski.
  for (const char* slot : {"L_L2", "L_L6", "I_L2"}) EXPECT_FALSE(shown(slot)) << slot;
  EXPECT_TRUE(shown("Btn_Prev"));
  EXPECT_FALSE(shown("Btn_Next"));
  EXPECT_EQ(caption(options(), "L_Page_Lang"), "Page 2 / 2");

  // Called directly, past the hidden button, to check that the handler keeps the limit by itself.
  options().Btn_NextClick(true);  // no page 3
  EXPECT_EQ(options().Show_Page, 2);
  control<QPushButton>(options(), "Btn_Prev")->click();
  EXPECT_EQ(options().Show_Page, 1);
}

TEST_F(OptionsWindowTest, SixLanguagesFitOnePage) {
  // The boundary case: six names fill the page exactly. A page count of 6 / 6 + 1 would announce a
  // second, empty page.
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) add_language(name);
  start();
  options().FormShow();
  EXPECT_FALSE(shown("Btn_Prev"));
  EXPECT_FALSE(shown("Btn_Next"));
  EXPECT_TRUE(shown("L_L6"));
  EXPECT_EQ(caption(options(), "L_Page_Lang"), "Page 1 / 1");
}

TEST_F(OptionsWindowTest, FlagsFallBackToTheDefaultFlagThenToNone) {
  add_language("Italiano");
  add_language("Deutsch");
  add_flag("Italiano.bmp");
  start();
  options().FormShow();  // Deutsch (slot 1) has no flag and there is no default flag
  EXPECT_FALSE(shown("I_L1"));
  EXPECT_TRUE(shown("I_L2"));
  // A visible label could still be blank, so the picture itself is checked too.
  EXPECT_FALSE(control<QLabel>(options(), "I_L2")->pixmap().isNull());

  add_flag("DefaultFlag.bmp");
  // Showing the window again looks for the flags anew, so a file added after start() appears
  // without a restart.
  options().FormShow();
  EXPECT_TRUE(shown("I_L1"));
  EXPECT_FALSE(control<QLabel>(options(), "I_L1")->pixmap().isNull());
}

// Without language files the page says so, instead of "Page 1 / 0" and a dead Next.
TEST_F(OptionsWindowTest, NoLanguageFileShowsTheEmptyStateThatSelectsNothing) {
  start();
  options().FormShow();
  EXPECT_TRUE(shown("L_L1"));
  EXPECT_EQ(caption(options(), "L_L1"), "No language files in LANGUAGE");
  EXPECT_FALSE(shown("I_L1"));
  EXPECT_FALSE(shown("L_Page_Lang"));
  EXPECT_FALSE(shown("Btn_Next"));
  EXPECT_FALSE(shown("Btn_Prev"));
  // Slot 1 holds a message here, not a language, so a click on it must not bring up the question
  // to change language.
  options().LangClick(1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OptionsWindowTest, CheckBoxesEnableTheUpdateCheckAndAreKeptWithOk) {
  // Written before start(), so the program begins with both settings on.
  write("Mosaicor.xml",
        "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
        "</lastinternet></Conf_Settings>");
  start();
  auto* check_now = control<QPushButton>(options(), "Btn_Check_Update");
  // The boxes are set from the settings each time the window is shown.
  on_next_modal([&](QDialog&) {
    // The immediate check is available only while both boxes are checked; the clicks below switch
    // off one condition at a time.
    EXPECT_TRUE(box("CB_En_Con")->isChecked());
    EXPECT_TRUE(box("CB_Update")->isEnabled());
    EXPECT_TRUE(check_now->isEnabled());

    box("CB_Update")->click();  // unchecked: no immediate check
    EXPECT_FALSE(check_now->isEnabled());
    // Checked again first, so that the internet box alone accounts for the disabled button that
    // follows.
    box("CB_Update")->click();
    box("CB_En_Con")->click();  // internet off: both disabled, the update box stays checked
    EXPECT_FALSE(box("CB_Update")->isEnabled());
    EXPECT_TRUE(box("CB_Update")->isChecked());
    EXPECT_FALSE(check_now->isEnabled());
    box("CB_Soft_Set_Jump_Table")->click();
    control<QPushButton>(options(), "Btn_OK")->click();
  });
  // This click returns only when the modal window has closed, so the checks below see the settings
  // after OK.
  control<QAbstractButton>(app->main_window(), "Btn_Opz")->click();
  EXPECT_FALSE(ws().enable_internet);
  EXPECT_TRUE(ws().enable_update);
  EXPECT_TRUE(ws().jump_next_field);
  // No box for this setting was clicked, so it must stay false while jump_next_field turns true.
  EXPECT_FALSE(ws().auto_size_columns);
  // Read back from disk while the program still runs: OK itself has to save, not just the end of
  // the program.
  const AppSettings saved = read_settings(folder("Mosaicor.xml"));
  EXPECT_FALSE(saved.enable_internet);
  EXPECT_TRUE(saved.enable_update);
  // The timer rests although enable_update is still true, because the internet setting is off.
  EXPECT_FALSE(app->main_window().findChild<QTimer*>(QStringLiteral("Timer_Update"))->isActive());

  // Cancel keeps the settings as they were.
  on_next_modal([&](QDialog&) {
    // This checks the box again, but only in the window; had Cancel applied it, enable_internet
    // would be true below.
    box("CB_En_Con")->click();
    control<QPushButton>(options(), "Btn_Cancel")->click();
  });
  control<QAbstractButton>(app->main_window(), "Btn_Opz")->click();
  EXPECT_FALSE(ws().enable_internet);
}

TEST_F(OptionsWindowTest, CheckAvailableUpdateShowsTheLinkOrNoUpdate) {
  start();
  options().FormShow();
  auto* result = control<QLabel>(options(), "LL_Check_Update");
  // isHidden() reads the label's own flag, so neither the selected tab nor the window being off
  // screen affects the answer.
  EXPECT_TRUE(result->isHidden());
  // This flag decides the answer of the fixture's version check, and version_checks counts the
  // calls.
  newer_version = true;
  options().Btn_Check_UpdateClick();
  EXPECT_FALSE(result->isHidden());
  EXPECT_TRUE(result->text().contains("download.asp#GW48153"));
  EXPECT_TRUE(result->text().contains("New Version Available. Click Here for more Details"));
  newer_version = false;
  options().Btn_Check_UpdateClick();
  EXPECT_EQ(result->text(), "No Update Available");
  // One query for each click: neither start() nor FormShow() made one, and the second click did
  // not reuse the first answer.
  EXPECT_EQ(version_checks, 2);
}

// The languages the program ships: English stands beside the others, so a user who chose
// Deutsch finds the way back; every text of the main window follows, Byte Map included.
TEST_F(OptionsWindowTest, ShippedLanguagesLeadBackToEnglish) {
  // These are the real language files, so a change to one of the captions below in a .lng file
  // needs the same change here.
  for (const char* file : {"Deutsch.lng", "English.lng", "Italiano.lng", "Deutsch.bmp", "English.bmp", "Italiano.bmp"})
    write(std::string("LANGUAGE/") + file,
          mosaicor::test::read_file(mosaicor::test::data_path(std::string("../../languages/") + file)));
  start();
  options().FormShow();
  EXPECT_EQ(caption(options(), "L_L1"), "Deutsch");
  EXPECT_EQ(caption(options(), "L_L2"), "English");
  EXPECT_EQ(caption(options(), "L_L3"), "Italiano");
  EXPECT_FALSE(control<QLabel>(options(), "I_L2")->pixmap().isNull());

  // One Yes for each of the two language changes below.
  boxes.answers = {true, true};
  options().LangClick(1);
  EXPECT_EQ(caption(app->main_window(), "Btn_CreateBin"), QString::fromUtf8("Gerät aktualisieren"));
  EXPECT_EQ(caption(app->main_window(), "Btn_Byte_Map"), "Byte-Belegung");
  // Qt's own buttons follow where the system has Qt's translations.
  const auto cancel_text = [] { return QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(); };
  // Without this file the German text cannot be expected. cancel_text builds a new button box on
  // each call, so it shows the translation in force at that moment.
  if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm")) {
    EXPECT_EQ(cancel_text(), "Abbrechen");
  }
  options().LangClick(2);
  EXPECT_EQ(options().Language_In_Use, "English");
  EXPECT_EQ(caption(app->main_window(), "Btn_CreateBin"), "Update Device");
  EXPECT_EQ(caption(app->main_window(), "Btn_Byte_Map"), "Byte Map");
  // Outside the condition on purpose: with or without Qt's German file, the button has to read
  // English at the end.
  EXPECT_EQ(cancel_text(), "Cancel");
}

TEST_F(OptionsWindowTest, LanguageChangeThenCancelKeepsTheTextsButNotTheSetting) {
  // Each entry shows up in a different window below: STR0015 on Btn_New of the main window,
  // STR0302 on the first options tab, STR0102 on Label1 of the new project window.
  add_language("Italiano", "STR0015 = Nuova Configurazione\nSTR0302 = Lingua\nSTR0102 = Nome\n");
  start();
  options().FormShow();

  // The answer is No: the question is asked once and the main window keeps its English text.
  boxes.answers = {false};
  options().LangClick(1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Do you want to change the Language from English to Italiano?");
  EXPECT_EQ(caption(app->main_window(), "Btn_New"), "New Configuration");

  boxes.answers = {true};
  on_next_modal([&](QDialog& dialog) {
    options().LangClick(1);
    dialog.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
  });
  app->main_window().findChild<QAbstractButton*>(QStringLiteral("Btn_Opz"))->click();
  // Yes switches Language_In_Use and the texts of all three windows at once. The workspace setting
  // waits for OK, so after Cancel the screen is Italian and ws().language still English.
  EXPECT_EQ(options().Language_In_Use, "Italiano");
  EXPECT_EQ(caption(options(), "L_Sel_Lang"), "Selected Language : Italiano");
  EXPECT_EQ(control<QTabWidget>(options(), "PC_Options")->tabText(0), "Lingua");
  EXPECT_EQ(caption(app->main_window(), "Btn_New"), "Nuova Configurazione");
  EXPECT_EQ(caption(app->new_project(), "Label1"), "Nome");
  EXPECT_EQ(ws().language, "English");
  // Closing the program must not let the cancelled language slip into the settings file.
  app->main_window().close();
  EXPECT_EQ(read_settings(folder("Mosaicor.xml")).language, "English");
}

// The user's steps with real clicks and the real question box (its modal loop runs inside the
// label's mouse release): a language picked, Yes, then one OK closes the window, language kept.
TEST_F(OptionsWindowTest, OneOkClosesTheWindowAfterALanguageChange) {
  add_language("Italiano", "STR0302 = Lingua\n");
  start();
  set_message_boxes(nullptr);  // the real question box, answered by a click on Yes
  bool closed_by_first_ok = false;
  on_next_modal([&](QDialog& dialog) {
    // Queued before the click on the label, because that click does not return until the question
    // is answered; the timer fires inside the question box's own loop.
    QTimer::singleShot(0, [] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* box = qobject_cast<QMessageBox*>(modal);
      EXPECT_NE(box, nullptr);
      if (box) QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      else if (modal) modal->close();  // never left waiting
    });
    QTest::mouseClick(dialog.findChild<QLabel*>(QStringLiteral("L_L1")), Qt::LeftButton);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    closed_by_first_ok = !dialog.isVisible();
    // The result is already noted, so this second click only ends the modal loop when the first
    // failed, and the test reports a failure instead of hanging.
    if (!closed_by_first_ok) QTest::mouseClick(ok, Qt::LeftButton);
  });
  app->main_window().findChild<QAbstractButton*>(QStringLiteral("Btn_Opz"))->click();
  set_message_boxes(&boxes);
  EXPECT_TRUE(closed_by_first_ok);
  EXPECT_EQ(ws().language, "Italiano");
}

}  // namespace
}  // namespace mosaicor::gui::test
