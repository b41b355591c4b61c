// The table windows at 125 % and 150 % display scaling: the screen Qt sees shrinks by the
// scale, a window designed wider opens as wide as the screen, and OK and Cancel at its right
// edge could land on the button row at its left. Qt reads the screens once, at start: the
// check runs in a child process of this program on an offscreen screen of that size and DPI
// (the platform's configuration file).
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "core/common/paths.h"
#include "gui/bacnet/bacnet_access_window.h"
#include "gui/main/main_window.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/program_run.h"

namespace mosaicor::gui::test {
namespace {

constexpr const char* kChildVariable = "MOSAICOR_SCALING_CHILD";

class TableWindowsScaled : public ShellFixture {};

// In the child process: every visible button of both table windows clear of the others,
// inside its window, and wide enough for its caption.
TEST_F(TableWindowsScaled, ButtonsKeepClearOfEachOther) {
  if (!qEnvironmentVariableIsSet(kChildVariable))
    GTEST_SKIP() << "run at each scaling by DisplayScaling.TableWindowButtonsDoNotOverlap";
  // The screen is the one asked for (its width in Qt's pixels in the variable).
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().width(), qEnvironmentVariableIntValue(kChildVariable));
  std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
  start();
  activate_project(app->main_window().workspace(), "P");
  write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType></ParGen>");
  for (QDialog* window : std::initializer_list<QDialog*>{&app->bacnet_access(),
                                                         &app->snmp_access()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->isVisible() && button->parentWidget() == window) buttons.push_back(button);
    ASSERT_GE(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const QPushButton* a = buttons[i];
      EXPECT_TRUE(window->rect().contains(a->geometry())) << a->objectName().toStdString();
      EXPECT_GE(a->width(), a->sizeHint().width()) << a->objectName().toStdString();
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(a->geometry().intersects(buttons[j]->geometry()))
            << a->objectName().toStdString() << " and " << buttons[j]->objectName().toStdString();
    }
    window->hide();
  }
}

TEST(DisplayScaling, TableWindowButtonsDoNotOverlap) {
  const std::filesystem::path self = QCoreApplication::applicationFilePath().toStdWString();
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  mosaicor::test::TempDir dir;  // its name makes the screens' files this run's own
  // Common laptop and office screens at Windows' 125 % and 150 %, as Windows tells Qt: the
  // display's pixels and a DPI of 120 or 144, which Qt turns into a screen of 1/1.25 or 1/1.5
  // of the pixels (1366 x 768 at 150 %: 911 x 512), with fonts of the usual size on it.
  struct Screen {
    int width, height, dpi;
  };
  for (const Screen& screen : {Screen{1920, 1080, 120}, Screen{1920, 1080, 144}, Screen{1366, 768, 120},
                               Screen{1366, 768, 144}}) {
    const std::string name =
        std::to_string(screen.width) + "x" + std::to_string(screen.height) + "-" + std::to_string(screen.dpi);
    SCOPED_TRACE(name);
    // Named relative to the working folder: the platform's options are split at every ":",
    // so a Windows path with its drive would not arrive whole.
    const std::filesystem::path config = "mosaicor-" + path_text(dir.path().filename()) + "-screen-" + name + ".json";
    mosaicor::test::write_file(config, "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " +
                                           std::to_string(screen.width) + ", \"height\": " + std::to_string(screen.height) +
                                           ", \"logicalDpi\": " + std::to_string(screen.dpi) +
                                           ", \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString("offscreen:configfile=" + path_text(config)));
    qputenv(kChildVariable, QByteArray::number(qRound(screen.width * 96.0 / screen.dpi)));
    const mosaicor::test::Program_Run child =
        mosaicor::test::run_program(self, {"--gtest_filter=TableWindowsScaled.ButtonsKeepClearOfEachOther"},
                                    std::chrono::seconds(120));
    qputenv("QT_QPA_PLATFORM", platform);
    qunsetenv(kChildVariable);
    std::filesystem::remove(config);
    EXPECT_EQ(child.exit_code, 0) << child.out_and_err();
    EXPECT_TRUE(mosaicor::test::contains(child.out, "[  PASSED  ] 1 test")) << child.out_and_err();
  }
}

}  // namespace
}  // namespace mosaicor::gui::test
