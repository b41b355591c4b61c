// The desktop program with a start-up probe, for bench/startup.sh: reports the first
// painting of the main window, then closes it as the user would (so the settings are saved
// as in a normal run) and reports when.
#include <QElapsedTimer>

#include "bench/startup/first_paint_reporter.h"
#include "gui/main/desktop_program.h"

int main(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  // The reporter is the main window's child, so it dies with it.
  return mosaicor::gui::run_desktop_program(argc, argv, [&](QWidget& window) {
    new mosaicor::bench::FirstPaintReporter(&window, since_start);
  });
}
