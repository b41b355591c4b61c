// Pictures of the program's own windows for docs/screenshots: producers of gui_screenshots,
// which scripts/screenshots.sh runs under Xvfb with MOSAICOR_SCREENSHOT_DIR set.
#ifdef MOSAICOR_SCREENSHOTS
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "gui/about/about_window.h"
#include "gui/main/main_window.h"
#include "gui/options/soft_options_window.h"
#include "gui/project/new_project_window.h"
#include "gui/project/open_conf_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

// Adds picture taking to the fixture. SetUp does not call start(), so each test can first write
// the languages and project folders its pictures should show.
class Screenshots : public ShellFixture {
 protected:
  void SetUp() override {
    out_ = screenshot_folder();
    std::filesystem::create_directories(out_);
  }
  // Waits for the window to be exposed and then 100 ms more, so that pending layout and paint
  // events run before grab(). The window stays open; hiding it is left to the caller.
  void take(QWidget& window, const std::string& file) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    ASSERT_TRUE(window.grab().save(QString::fromStdString((std::filesystem::path(out_) / file).string())));
  }
  // Rows 0 to 15 keep the top colour and rows 16 to 31 get the bottom one. The folder is created
  // here because QImage::save does not do it.
  void add_flag(const std::string& file, Qt::GlobalColor top, Qt::GlobalColor bottom) {
    QImage flag(48, 32, QImage::Format_RGB32);
    flag.fill(top);
    for (int y = 16; y < 32; ++y)
      for (int x = 0; x < 48; ++x) flag.setPixel(x, y, QColor(bottom).rgb());
    std::filesystem::create_directories(dir.path() / "LANGUAGE");
    flag.save(QString::fromStdString(folder("LANGUAGE/" + file)), "BMP");
  }
  std::string out_;
};

TEST_F(Screenshots, Windows) {
  // Seven languages, one more than a page holds, so that there is a second page to picture.
  for (const char* name : {"Deutsch", "English", "Espanol", "Francais", "Italiano", "Nederlands", "Polski"})
    write(std::string("LANGUAGE/") + name + ".lng", "; language file\n");
  // Italiano shows its own flag and the other six fall back to DefaultFlag.bmp.
  add_flag("Italiano.bmp", Qt::green, Qt::red);
  add_flag("DefaultFlag.bmp", Qt::lightGray, Qt::darkGray);
  for (const char* name : {"Boiler Room", "Plant A", "Tower North"})
    std::filesystem::create_directories(dir.path() / "PROJECTS" / name);
  start();
  TFMosaicoreFirmWare& main = app->main_window();
  take(main, "main_no_configuration.png");

  // The configuration is made active directly in the workspace, without the Open window, and
  // ParGen.xml is in place before Select_Type() is called.
  activate_project(main.workspace(), "Plant A");
  main.Set_Lang();
  write("PROJECTS/Plant A/ParGen.xml", "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
  main.Select_Type();
  newer_version = true;
  main.Timer_UpdateTimer();  // shows the update notice
  take(main, "main_configuration.png");

  TFSoftOptions& options = app->options();
  auto* pages = options.findChild<QTabWidget*>(QStringLiteral("PC_Options"));
  options.show();
  take(options, "options_language.png");
  // The window is already visible, so the show() inside take() changes nothing and the page chosen
  // here is the one pictured.
  options.findChild<QPushButton*>(QStringLiteral("Btn_Next"))->click();
  take(options, "options_language_page2.png");
  pages->setCurrentIndex(1);
  options.Btn_Check_UpdateClick();
  take(options, "options_connection.png");
  pages->setCurrentIndex(2);
  take(options, "options_settings.png");
  options.hide();

  take(app->about(), "about.png");
  app->about().hide();
  take(app->new_project(), "new_configuration.png");
  app->new_project().hide();
  take(app->open_conf(), "open_configuration.png");
  app->open_conf().hide();
}

// The language page with the languages the program ships, English among them.
TEST_F(Screenshots, ShippedLanguages) {
  // Three languages fit on one page, so a single picture is enough.
  for (const char* file : {"Deutsch.lng", "English.lng", "Italiano.lng", "Deutsch.bmp", "English.bmp", "Italiano.bmp"})
    write(std::string("LANGUAGE/") + file,
          mosaicor::test::read_file(mosaicor::test::data_path(std::string("../../languages/") + file)));
  start();
  TFSoftOptions& options = app->options();
  options.show();
  take(options, "options_language_shipped.png");
  options.hide();
}

}  // namespace
}  // namespace mosaicor::gui::test
#endif
