// The menu loop: the modal loop in which a person uses a menu, run inside the layer as Win32
// runs it. It is entered from the default handling of a press on a window's menu bar
// (SC_MOUSEMENU), of Alt, F10 and Alt with an access letter (SC_KEYMENU), and from
// TrackPopupMenu; it returns when the menus close. While it runs it takes every mouse and key
// message of its thread and dispatches the rest (timers, painting, posted and sent messages
// keep flowing). The owner hears WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
// WM_MENUSELECT, WM_UNINITMENUPOPUP and WM_EXITMENULOOP; a choice is posted as WM_COMMAND (a
// system menu's as WM_SYSCOMMAND) after the menus have closed.
//
// A loop whose thread finds no message, whose idle handler (kwtesting::SetIdleHandler)
// declines, and which has no timer and no watched descriptor that could still bring input
// cancels its menus: nothing could ever end it otherwise (a headless run has no person at it).
#pragma once

#include <vector>

#include "platform/win32.h"

namespace kwplatform {

// A press of the mouse on a window's menu bar at a screen point: the entry there opens.
void TrackMenuBarWithMouse(HWND window, POINT screen);
// The keyboard on a top-level window's bar: with character 0 (Alt alone, F10) its first entry
// is highlighted; with a character the entry whose access letter it is opens, and when none
// has it the loop ends at once with a beep.
void TrackMenuBarWithKeyboard(HWND window, char character);
// A window's system menu, opened by the keyboard under its caption's left end.
void TrackSystemMenu(HWND window);
// A popup menu at a point (TrackPopupMenuEx's work): the identifier chosen, 0 when nothing
// was, -1 when it could not run (a loop already runs, a bad menu or owner).
int TrackPopup(HMENU menu, UINT flags, POINT point, HWND owner, const RECT* exclude);

// Closes the calling thread's menus at the loop's next turn; false when no loop runs.
bool EndMenuLoop();

// The owner of the calling thread's running menu loop, or null.
HWND MenuLoopOwner();

// The bar entry the loop shows in a window's frame: highlighted, and open (its drop-down
// showing). selected is -1 when the window's bar is not in use.
struct MenuBarHighlight {
  int selected = -1;
  bool open = false;
};
MenuBarHighlight MenuBarHighlightOf(HWND window);

// What the calling thread's loop shows, for the test interface and GetMenuItemRect.
struct OpenMenuView {
  HMENU menu;
  HWND window;
  int selected;
};
struct MenuLoopView {
  HWND owner = nullptr;
  HMENU bar = nullptr;
  int barSelected = -1;
  std::vector<OpenMenuView> popups;
};
bool DescribeMenuLoop(MenuLoopView* view);

}  // namespace kwplatform
