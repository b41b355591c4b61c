// The yardstick of bench/startup.sh: a bare Qt Widgets window of the main window's size
// with a label, timed by the same probe as the program.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

#include "bench/startup/first_paint_reporter.h"

int main(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(694, 484);
  auto* label = new QLabel(QStringLiteral("Bare window"), &window);
  label->move(16, 8);
  new mosaicor::bench::FirstPaintReporter(&window, since_start);
  window.show();
  return app.exec();
}
