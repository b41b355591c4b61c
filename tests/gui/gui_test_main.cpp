// Widget tests run against a real QApplication, offscreen unless a platform is chosen
// (scripts/screenshots.sh runs them under Xvfb).
#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

#include "gui/common/program_font.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  mosaicor::gui::apply_program_font();
  return RUN_ALL_TESTS();
}
