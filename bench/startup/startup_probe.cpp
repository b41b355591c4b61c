// The desktop program with a start-up probe, for bench/startup.sh: reports the time from
// the start of main() to the first painting of the main window and the clock time of that
// painting (the script knows when it started the process), then closes the window as the
// user would (so the settings are saved as in a normal run).
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "gui/main/desktop_program.h"

namespace {

class FirstPaintReporter : public QObject {
 public:
  FirstPaintReporter(QWidget* window, const QElapsedTimer& since_start)
      : QObject(window), window_(window), since_start_(since_start) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      const qint64 elapsed = since_start_.elapsed();
      const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
      QTimer::singleShot(0, window_, [this, elapsed, epoch] {
        std::printf("main window shown after %lld ms in main(), at epoch %lld ms\n", static_cast<long long>(elapsed),
                    static_cast<long long>(epoch));
        std::fflush(stdout);
        window_->close();
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  const QElapsedTimer& since_start_;
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  // The reporter is the main window's child, so it dies with it.
  return mosaicor::gui::run_desktop_program(argc, argv, [&](QWidget& window) {
    new FirstPaintReporter(&window, since_start);
  });
}
