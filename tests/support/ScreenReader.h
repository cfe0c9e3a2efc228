// What a screen reader does to the program: a button pressed through its accessibility action,
// which sends no input event, activates no window and moves no focus.
#pragma once

class QAbstractButton;

namespace testsupport {
// Lets the event loop run for at least `ms` milliseconds.
void Settle(int ms);
// Presses `button` through its accessibility action and waits for the click the action gives
// after the button's short animation; then lets what the click set off run for `settle` ms. False
// when no click came (a disabled button, a button without the action).
bool PressAsScreenReader(QAbstractButton* button, int settle = 200);
}  // namespace testsupport
