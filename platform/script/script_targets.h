// What a script's steps act on: windows by title, controls by text or by class and number,
// points of windows and controls, found through the test interface's view of the windows.
#pragma once

#include <string>

#include "platform/script/script.h"
#include "platform/win32.h"

namespace kwscript {

// A visible top-level window with exactly that title, the frontmost first; null when none.
HWND FindTopLevelWindow(const std::string& title);

// The window steps act on: the one the script last waited for while it is visible, else the
// active window, else the frontmost visible top-level window; null when none is open.
HWND CurrentWindow(HWND waitedFor);

// A visible descendant of window whose text, without its '&' markers, matches (without regard to
// case), the first made; with className, only of that class. Null when none.
HWND FindControlByText(HWND window, const std::string& text);
// The n-th (from 1) visible descendant of that window class, in the order they were made, or
// null.
HWND FindControlByClass(HWND window, const std::string& className, int number);

// The window a target names (the window itself, a control, or the window under a point).
HWND TargetWindow(HWND window, const Target& target, std::string* problem);
// The screen point a target names: the middle of a control, or a point of it or of the window.
// False with the problem when there is none or the control cannot be used (hidden, disabled).
bool TargetPoint(HWND window, const Target& target, POINT* screen, std::string* problem);
// The middle of a control on the screen, or the point of its client area (when given).
bool ControlPoint(HWND control, const POINT* clientPoint, POINT* screen, std::string* problem);

std::string WindowText(HWND window);

}  // namespace kwscript
