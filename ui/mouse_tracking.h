// Mouse tracking, run before each message is dispatched when the cursor has moved: the pane
// holding the capture drags; otherwise the window under the cursor hears MouseEnter, MouseMove
// and, when the cursor leaves its client area, MouseExit.
#pragma once

#include "platform/win32.h"

class WindowView;

void TrackMouse(const MSG& message);

// The window whose client area the cursor was last seen in, or null.
WindowView* WindowUnderMouse();
