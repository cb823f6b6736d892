// Menus: the record behind a menu handle, shared by the menu functions, the menu bar in a
// window's frame and the test interface that opens menus and chooses items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_STRING or MFT_SEPARATOR
  UINT state = 0;          // MF_GRAYED, MF_DISABLED and MF_CHECKED bits
  UINT id = 0;
  HMENU popup = nullptr;  // the submenu of a popup entry
  ULONG_PTR data = 0;
  std::string text;
};

struct Menu {
  HMENU handle = nullptr;
  bool popup = false;  // made by CreatePopupMenu
  std::vector<MenuItem> items;
};

// The record of a live menu, or null for a stale or foreign handle.
std::shared_ptr<Menu> LookUpMenu(HMENU menu);

// An item's index by position or by command identifier (searching submenus depth first, as
// Win32 does); the menu that holds it comes back in owner. -1 when there is none.
int FindMenuItem(const std::shared_ptr<Menu>& menu, UINT item, bool byPosition, std::shared_ptr<Menu>* owner);

// An item that can be chosen: neither grey nor disabled nor a separator.
bool IsSelectable(const MenuItem& item);

// The text of an item as shown: without its '&' mnemonic markers ("&&" shows one '&').
std::string ShownText(const std::string& text);

// The rectangles of the bar's entries in window coordinates, one per item of the menu (empty
// for entries that are not shown), laid out left to right inside bar.
std::vector<RECT> LayOutMenuBar(HDC dc, const Menu& menu, const RECT& bar);

// Draws a window's menu bar into bar (window coordinates of dc).
void PaintMenuBar(HDC dc, HMENU menu, const RECT& bar);

// A click on a window's menu bar at a screen point: the bar opens (WM_INITMENU), the entry's
// submenu opens (WM_INITMENUPOPUP) and takes the next preset popup answer, as TrackPopupMenu does.
void TrackMenuBarClick(HWND window, POINT screen);
// Alt with a character in a window: the bar of its top-level window opens the entry whose
// mnemonic ('&' marker) is that character, the same way. False when no entry has it.
bool TrackMenuBarKey(HWND window, char character);

// The font of menus, 8-point "MS Sans Serif", kept for the process.
HFONT MenuFont();

}  // namespace kwplatform
