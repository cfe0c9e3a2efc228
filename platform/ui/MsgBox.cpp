// The real message box and beep, or the sink that replaces them.
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <utility>
#include <vector>

#include "platform/ui/OpenTiming.h"

namespace ui {
namespace {

// MsgBox and Beep go to a replaceable sink when one is set, else to a modal QMessageBox or the
// application beep. SetMsgBoxSink and SetBeepSink swap the sink and return the previous one, so a
// caller can put it back. ShowDialog maps the style's icon bits (0x70), button bits (0x7) and
// default-button flags onto a box, then maps the pressed button back to an answer. OnLastBoxClosed
// installs one application-wide BoxWatch on first use. After a modal window hides or a window is
// unblocked, BoxWatch runs every registered callback once no modal widget remains.
MsgBoxSink& BoxSink() {
  static MsgBoxSink sink;
  return sink;
}
BeepSink& TheBeepSink() {
  static BeepSink sink;
  return sink;
}

int ShowDialog(const std::string& prompt, int style, const std::string& title) {
  QString text = QString::fromStdString(prompt);
  // CR LF and lone CR both become line feeds.
  text.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(title));
  box.setText(text);
  switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  struct Button {
    QMessageBox::StandardButton button;
    int answer;
  };
  std::vector<Button> buttons;
  switch (style & 0x7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
      buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
      break;
    case vbYesNoCancel:
      buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
  }
  QMessageBox::StandardButtons all;
  for (const Button& b : buttons) all |= b.button;
  box.setStandardButtons(all);
  // Button 3 is checked first. YesNoCancel with DefaultButton2 defaults to No; a default past the
  // buttons shown, such as button 3 with OK only, is ignored.
  std::size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].button);
  int clicked = 0;
  {
    const OpenTimingUserWait waiting;  // the open timing leaves out the user's time
    // exec gives the standard button pressed, matched against the list below.
    clicked = box.exec();
  }
  for (const Button& b : buttons)
    if (clicked == b.button) return b.answer;
  // Closed by the window's close box: the Cancel answer where there is one, else the first.
  for (const Button& b : buttons)
    if (b.answer == vbCancel) return vbCancel;
  return buttons.front().answer;
}

}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  // A set sink takes every call and no box appears.
  if (BoxSink()) return BoxSink()(prompt, style, title);
  return ShowDialog(prompt, style, title);
}

void Beep() {
  if (TheBeepSink())
    TheBeepSink()();
  else
    QApplication::beep();
}

namespace {

// Sees every modal window hide (and every window unblocked when one goes) and, once the event loop
// is back with no box standing, tells those who wait.
class BoxWatch : public QObject {
 public:
  std::vector<std::function<void()>> calls;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // checking_ lets every event before the queued check share that one check; other objects and
    // events pass untouched.
    if (checking_ || !watched->isWidgetType()) return false;
    const auto type = event->type();
    if (type != QEvent::Hide && type != QEvent::WindowUnblocked) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::Hide && !(widget->isWindow() && widget->isModal())) return false;
    checking_ = true;
    // A zero-delay timer runs once the event loop is back, after the closing box has finished
    // going.
    QTimer::singleShot(0, this, [this] {
      checking_ = false;
      if (BoxStands()) return;
      // A copy, so a callback can register another without upsetting the loop. Callbacks are never
      // removed, so each runs again after every later box closes.
      const std::vector<std::function<void()>> now = calls;
      for (const auto& call : now) call();
    });
    return false;
  }

 private:
  bool checking_ = false;
};

}  // namespace

bool BoxStands() {
  // False without a QApplication, where no widget can be modal.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

void OnLastBoxClosed(std::function<void()> closed) {
  static QPointer<BoxWatch> watch;
  if (!watch) {
    // Without an application object the callback is not kept.
    if (!qApp) return;
    watch = new BoxWatch;
    // Owned by the application; the QPointer goes null if it is deleted, and a later call installs
    // a new one.
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
  }
  watch->calls.push_back(std::move(closed));
}

MsgBoxSink SetMsgBoxSink(MsgBoxSink sink) { return std::exchange(BoxSink(), std::move(sink)); }
BeepSink SetBeepSink(BeepSink sink) { return std::exchange(TheBeepSink(), std::move(sink)); }

}  // namespace ui
