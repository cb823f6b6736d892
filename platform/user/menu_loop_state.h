// The state of a running menu loop and the steps that change it, shared by the loop itself
// (menu_loop.cpp), the changes of selection with their notifications (menu_selection.cpp) and
// the reactions to the mouse and the keyboard (menu_input.cpp).
#pragma once

#include <vector>

#include "platform/user/menu.h"

namespace kwplatform {

struct TrackedPopup {
  HMENU menu;
  HWND window;  // its "#32768" window, which also keeps the highlighted item
};

// Where the pointer is: over an open popup (its level, 0 the first) or the bar (level
// BarLevel), on an item or entry (its index; -1 the frame, a separator, the bar's empty end),
// or over nothing of the menus (level NoLevel).
constexpr int BarLevel = -1;
constexpr int NoLevel = -2;
struct MenuHit {
  int level = NoLevel;
  int item = -1;
  bool operator==(const MenuHit&) const = default;
};

struct MenuLoopState {
  HWND owner = nullptr;  // hears the notifications and receives the choice
  HMENU bar = nullptr;   // the window's bar while one is tracked, else null
  int barSelected = -1;
  bool dropped = false;    // the bar's drop-down follows its selection
  bool popupMode = false;  // a popup menu or a system menu, not a bar
  bool trackedPopupMenu = false;  // TrackPopupMenu's
  UINT flags = 0;          // TrackPopupMenu's TPM_ flags
  std::vector<TrackedPopup> popups;  // open menus, the bar's drop-down (or the popup menu) first

  // The mouse: the button pressed, where, whether the pointer left that place since, and a
  // press on the entry whose menu was already open (its release closes the menus).
  bool buttonDown = false;
  MenuHit pressed;
  bool dragged = false;
  bool closeOnRelease = false;

  // How it ends.
  bool ended = false;
  bool chosen = false;
  UINT command = 0;
  bool systemCommand = false;  // the chosen item is a system menu's
  LPARAM commandPoint = 0;     // a system command's cursor position, when chosen by mouse
  bool quit = false;           // WM_QUIT arrived: it is put back for the loop outside
  int quitCode = 0;
};

// Notifications go to the owner unless TPM_NONOTIFY.
void NotifyOwner(MenuLoopState& loop, UINT message, WPARAM wParam, LPARAM lParam);

// The item of an open menu, or null.
const MenuItem* ItemOf(HMENU menu, int index, std::shared_ptr<Menu>* holder);
// The item highlighted in the deepest open popup (its index in index), or null.
const MenuItem* SelectedItem(MenuLoopState& loop, size_t level, int* index, std::shared_ptr<Menu>* holder);
// The next item from index in a direction that is not a separator (wrapping), or -1.
int NextSelectable(HMENU menu, int index, int direction);
// The next entry of the bar that has a name, wrapping; -1 when none has.
int NextBarEntry(const MenuLoopState& loop, int index, int direction);

// Highlights a bar entry (-1: none), closing what is open; with open, its drop-down opens and
// with selectFirst its first item is highlighted.
void SelectBarEntry(MenuLoopState& loop, int index, bool open, bool selectFirst, bool byMouse);
// Opens the drop-down of the highlighted bar entry; false when it has none or is grey.
bool OpenDropDown(MenuLoopState& loop, bool selectFirst);
// Highlights an item of the popup at level (-1: none), closing the popups beyond it.
void SelectInPopup(MenuLoopState& loop, size_t level, int index, bool byMouse);
// Opens the submenu of the item highlighted at level; false when it is not a submenu entry or
// is grey. Already open, it stays.
bool OpenSubmenu(MenuLoopState& loop, size_t level, bool selectFirst);
// Opens a popup menu (a popup menu's own, a system menu) at a screen rectangle.
bool OpenTopPopup(MenuLoopState& loop, HMENU menu, const RECT& screen);
// Closes the popups from level on, deepest first.
void ClosePopupsFrom(MenuLoopState& loop, size_t level);

// Chooses an item of an open menu, ending the loop; a grey item ends it without a choice.
void ChooseItem(MenuLoopState& loop, HMENU menu, int index, bool byMouse);
void CancelMenus(MenuLoopState& loop);

// What the loop does with a message of the mouse or the keyboard; false for other messages.
bool TakeMenuMouseMessage(MenuLoopState& loop, const MSG& message);
bool TakeMenuKeyMessage(MenuLoopState& loop, MSG& message);
// An access letter at the deepest open level (the bar when no popup is open): true when an item
// took it.
bool PressAccessLetter(MenuLoopState& loop, char character);

}  // namespace kwplatform
