// Widget tests run against a real QApplication, offscreen unless a platform is chosen
// (scripts/screenshots.sh runs them under Xvfb). Under Wine the platform and the font folder
// come as WINEQT_QPA_PLATFORM and WINEQT_QPA_FONTDIR (Wine hands no QT_ variable over).
#include <QApplication>

#include <gtest/gtest.h>

#include "gui/common/program_font.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  mosaicor::gui::apply_program_font();
  return RUN_ALL_TESTS();
}
