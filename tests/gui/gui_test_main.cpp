// Widget tests run against a real QApplication, offscreen unless a platform is chosen
// (scripts/screenshots.sh runs them under Xvfb). Under Wine the platform and the font folder
// come as WINEQT_QPA_PLATFORM and WINEQT_QPA_FONTDIR (Wine hands no QT_ variable over).
#include <QApplication>

#include <gtest/gtest.h>

#include "gui/common/program_font.h"
#include "platform/file_saving.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  // Files are saved as the desktop program saves them (on Windows through the system's own
  // calls, which take any file name).
  mosaicor::platform::use_system_file_saving();
  QApplication app(argc, argv);
  mosaicor::gui::apply_program_font();
  return RUN_ALL_TESTS();
}
