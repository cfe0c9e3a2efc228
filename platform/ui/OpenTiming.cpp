// The open timing: a click released (on a menu item or a button) or a key pressed starts the clock;
// the first moment the event loop would wait for input after something was painted stops it; the
// figure goes to stderr.
#include "platform/ui/OpenTiming.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ui {
namespace {

class OpenTiming : public QObject {
 public:
  OpenTiming() {
    connect(QThread::currentThread()->eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { Idle(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool input = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress;
    if (input && watched->isWidgetType()) {
      clock_.start();
      cpu_ = CpuMs();
      paints_ = 0;
    } else if (event->type() == QEvent::Paint && clock_.isValid()) {
      ++paints_;
    }
    return false;
  }

 private:
  void Idle() {
    if (!clock_.isValid() || paints_ == 0) return;
    // The processor time tells the program's own share on a machine that is not idle.
    std::fprintf(stderr, "open timing: %.1f ms from the click or key to idle, %.1f ms of processor (%d paints)\n",
                 static_cast<double>(clock_.nsecsElapsed()) / 1e6, CpuMs() - cpu_, paints_);
    clock_.invalidate();
  }

  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  QElapsedTimer clock_;
  double cpu_ = 0;
  int paints_ = 0;
};

}  // namespace

void InstallOpenTiming() {
  if (!std::getenv("TULMO_OPEN_TIMING")) return;
  qApp->installEventFilter(new OpenTiming);
}

}  // namespace ui
