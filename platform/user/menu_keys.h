// How a window's default handling starts menus, as Win32's does: Alt pressed and released
// alone, or F10, highlights the bar of the window's top-level window (SC_KEYMENU with 0); Alt
// with a character opens the entry of that access letter (SC_KEYMENU with the character);
// Alt+Space opens the top-level window's system menu and Alt+F4 closes it; a press on the bar
// opens the entry under the pointer (SC_MOUSEMENU).
#pragma once

#include "platform/win32.h"

namespace kwplatform {

// WM_SYSKEYDOWN, WM_SYSKEYUP and WM_SYSCHAR; the result for DefWindowProcA.
LRESULT DefaultMenuKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_SYSCOMMAND's SC_KEYMENU and SC_MOUSEMENU: runs the menu loop; false for other commands.
bool DefaultMenuCommand(HWND window, WPARAM command, LPARAM lParam);

}  // namespace kwplatform
