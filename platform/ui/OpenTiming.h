// A timing print for measuring how long the program keeps the user waiting: from a mouse button or
// a key pressed, or a click released, to the program going idle with something drawn, less the time
// a message box waits for the user. Off unless TULMO_OPEN_TIMING is set.
#pragma once
#include <functional>

namespace ui {

void InstallOpenTiming();

// One figure: the time waited and the processor time spent, in milliseconds, and the paints.
using OpenTimingSink = std::function<void(double waitedMs, double processorMs, int paints)>;
// Installs the timing whatever the environment, handing each figure to `sink` instead of printing
// it; an empty sink takes it away again. For tests.
void SetOpenTimingSink(OpenTimingSink sink);

// Work that the event loop is about to do for the press (a change told to the windows that show it)
// keeps the clock running: the user waits for it as well. The shell says how to know of it.
void SetOpenTimingWorkDue(std::function<bool()> due);

// While alive, a message box waits for the user: the timing leaves that time out, and ends nothing
// when the program goes idle meanwhile.
class OpenTimingUserWait {
 public:
  OpenTimingUserWait();
  ~OpenTimingUserWait();
  OpenTimingUserWait(const OpenTimingUserWait&) = delete;
  OpenTimingUserWait& operator=(const OpenTimingUserWait&) = delete;
};

}  // namespace ui
