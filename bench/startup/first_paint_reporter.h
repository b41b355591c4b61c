#pragma once
// For bench/startup.sh: reports the first painting of a window (time since the start of
// main() and the clock time, the script knows when it started the process), then closes
// the window as the user would and reports the clock time of that close, so the script
// can tell how long the process takes to end after it.
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace mosaicor::bench {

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
      // MOSAICOR_PROBE_HOLD_MS keeps the window open that long first (what starts later).
      const int hold = qEnvironmentVariableIntValue("MOSAICOR_PROBE_HOLD_MS");
      QTimer::singleShot(0, window_, [elapsed, epoch] {
        std::printf("main window shown after %lld ms in main(), at epoch %lld ms\n", static_cast<long long>(elapsed),
                    static_cast<long long>(epoch));
        std::fflush(stdout);
      });
      QTimer::singleShot(hold, window_, [this] {
        std::printf("closing at epoch %lld ms\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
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

}  // namespace mosaicor::bench
