// The hidden window through which the socket library notifies a socket's engine object.
#pragma once

#include "platform/win32.h"

class SocketEngine;

// A window of the class "KWSocketClass": no title, 1 × 1, no parent, never shown; its window
// word 0 names the engine object. Null when it cannot be made.
HWND CreateSocketWindow(SocketEngine* engine);

// The class's procedure: timer and notification messages go to the engine object, and every
// message then to the default procedure.
LRESULT CALLBACK SocketWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
