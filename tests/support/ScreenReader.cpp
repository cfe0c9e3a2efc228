/*
 * Presses a button the way an accessibility client would and waits for the result:
 * PressAsScreenReader fires the button's press action, waits for its clicked signal, then hands
 * off to Settle. Settle keeps processing events until the time runs out.
 */
#include "tests/support/ScreenReader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace testsupport {

void Settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  while (clock.elapsed() < ms);
}

bool PressAsScreenReader(QAbstractButton* button, int settle) {
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
  if (!access || !access->actionInterface()) return false;
  bool clicked = false;
  const QMetaObject::Connection watch = QObject::connect(button, &QAbstractButton::clicked, [&] { clicked = true; });
  access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QElapsedTimer waited;
  waited.start();
  while (!clicked && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QObject::disconnect(watch);
  Settle(settle);
  return clicked;
}

}  // namespace testsupport
