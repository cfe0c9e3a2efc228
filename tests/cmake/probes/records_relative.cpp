// A record class may not reach a window by a path relative to itself either.
#include "../shell/MDIMain.h"
