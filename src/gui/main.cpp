#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "gui/app/application.h"
#include "gui/common/program_font.h"
#include "gui/main/main_window.h"
#include "platform/heap_tuning.h"
#include "platform/program_folder.h"

namespace {

// Start-up measurement for bench/startup.sh (MOSAICOR_STARTUP_BENCH set): reports the time
// from the start of main() to the first painting of the main window and the clock time of
// that painting (the script knows when it started the process), then closes the window as
// the user would (so the settings are saved as in a normal run).
class FirstPaintReporter : public QObject {
 public:
  FirstPaintReporter(QWidget* window, const QElapsedTimer& since_start) : window_(window), since_start_(since_start) {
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
  mosaicor::platform::keep_freed_memory();
  QApplication app(argc, argv);
  mosaicor::gui::apply_program_font();

  mosaicor::gui::Application windows(mosaicor::platform::program_folder(), mosaicor::gui::default_services());
  auto& main_window = windows.main_window();
  std::unique_ptr<FirstPaintReporter> reporter;
  if (std::getenv("MOSAICOR_STARTUP_BENCH")) reporter = std::make_unique<FirstPaintReporter>(&main_window, since_start);
  main_window.show();
  return app.exec();
}
