// Widget tests run against a real QApplication, offscreen unless a platform is chosen.
// Built as gui_screenshots (MOSAICOR_SCREENSHOTS), the same files give the picture producers
// of docs/screenshots, which scripts/screenshots.sh runs under Xvfb. Under Wine the platform and the font folder
// come as WINEQT_QPA_PLATFORM and WINEQT_QPA_FONTDIR (Wine hands no QT_ variable over).
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

#include "gui/common/program_font.h"
#include "platform/file_saving.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef MOSAICOR_SCREENSHOTS
  if (qEnvironmentVariable("MOSAICOR_SCREENSHOT_DIR").isEmpty()) {
    std::fputs("gui_screenshots: set MOSAICOR_SCREENSHOT_DIR to the folder for the pictures\n", stderr);
    return 2;
  }
  GTEST_FLAG_SET(filter, "*Screenshots.*");  // the producers only, unless --gtest_filter says otherwise
#endif
  testing::InitGoogleTest(&argc, argv);
  // Files are saved as the desktop program saves them (on Windows through the system's own
  // calls, which take any file name).
  mosaicor::platform::use_system_file_saving();
  QApplication app(argc, argv);
  mosaicor::gui::apply_program_font();
  return RUN_ALL_TESTS();
}
