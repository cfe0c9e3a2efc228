// The open timing: a mouse button or key pressed starts the clock (a list's row changes at the
// press), and so does a click released (a button or menu item acts at the release) when the program
// is not still busy with the press; the first moment the event loop would wait for input after
// something was painted stops it; the figure goes to stderr. The time a message box waits for the
// user is left out.
#include "platform/ui/OpenTiming.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace ui {
namespace {

std::function<bool()>& WorkDue() {
  static std::function<bool()> due;
  return due;
}

class OpenTiming : public QObject {
 public:
  explicit OpenTiming(OpenTimingSink sink) : sink_(std::move(sink)) {
    connect(QThread::currentThread()->eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { Idle(); });
  }

  void BeginUserWait() {
    if (waits_++ > 0 || !clock_.isValid()) return;
    waitStart_ = clock_.nsecsElapsed();
    waitCpu_ = CpuMs();
    counting_ = true;
  }
  void EndUserWait() {
    if (waits_ == 0 || --waits_ > 0 || !counting_) return;
    counting_ = false;
    if (!clock_.isValid()) return;
    leftOutNs_ += clock_.nsecsElapsed() - waitStart_;
    leftOutCpu_ += CpuMs() - waitCpu_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // What the user does inside a message box only answers it.
    if (waits_ > 0 || !watched->isWidgetType()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::KeyPress: Start(); break;
      case QEvent::Paint:
        if (clock_.isValid()) ++paints_;
        break;
      default: break;
    }
    return false;
  }

 private:
  void Start() {
    // Input that comes while the program is still busy (a release queued behind the press's work):
    // the user is still waiting since the first.
    if (clock_.isValid() && !idled_) return;
    clock_.start();
    cpu_ = CpuMs();
    paints_ = 0;
    idled_ = false;
    leftOutNs_ = 0;
    leftOutCpu_ = 0;
  }

  void Idle() {
    if (!clock_.isValid() || waits_ > 0) return;
    if (WorkDue() && WorkDue()()) return;
    if (paints_ == 0) {
      // Nothing drawn yet: what comes later may still draw, but new input starts afresh.
      idled_ = true;
      return;
    }
    const double waited = static_cast<double>(clock_.nsecsElapsed() - leftOutNs_) / 1e6;
    const double processor = CpuMs() - cpu_ - leftOutCpu_;
    clock_.invalidate();
    if (sink_) {
      sink_(waited, processor, paints_);
      return;
    }
    // The processor time tells the program's own share on a machine that is not idle.
    std::fprintf(stderr,
                 "open timing: %.1f ms from the press, click or key to idle (message boxes' waits left out), "
                 "%.1f ms of processor (%d paints)\n",
                 waited, processor, paints_);
  }

  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  OpenTimingSink sink_;
  QElapsedTimer clock_;
  double cpu_ = 0;
  int paints_ = 0;
  bool idled_ = false;
  int waits_ = 0;
  bool counting_ = false;
  qint64 waitStart_ = 0, leftOutNs_ = 0;
  double waitCpu_ = 0, leftOutCpu_ = 0;
};

QPointer<OpenTiming>& Installed() {
  static QPointer<OpenTiming> timing;
  return timing;
}

void Install(OpenTimingSink sink) {
  delete Installed().data();
  auto* timing = new OpenTiming(std::move(sink));
  Installed() = timing;
  qApp->installEventFilter(timing);
}

}  // namespace

void InstallOpenTiming() {
  if (!std::getenv("TULMO_OPEN_TIMING")) return;
  Install({});
}

void SetOpenTimingWorkDue(std::function<bool()> due) { WorkDue() = std::move(due); }

void SetOpenTimingSink(OpenTimingSink sink) {
  if (sink)
    Install(std::move(sink));
  else
    delete Installed().data();
}

OpenTimingUserWait::OpenTimingUserWait() {
  if (OpenTiming* timing = Installed()) timing->BeginUserWait();
}

OpenTimingUserWait::~OpenTimingUserWait() {
  if (OpenTiming* timing = Installed()) timing->EndUserWait();
}

}  // namespace ui
