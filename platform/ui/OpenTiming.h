// A timing print for measuring how long a window takes to open as the user waits: from a click on a
// menu item or button, or a key, to the program going idle with the window drawn. Off unless TULMO_OPEN_TIMING is set.
#pragma once

namespace ui {
void InstallOpenTiming();
}
