// Menus: the record behind a menu handle, shared by the menu functions, the menu bar in a
// window's frame, the popup windows that show menus and the menu loop that uses them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

struct Window;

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
  bool popup = false;   // made by CreatePopupMenu
  bool system = false;  // a window's system menu: its choices are system commands
  std::vector<MenuItem> items;
};

// The record of a live menu, or null for a stale or foreign handle.
std::shared_ptr<Menu> LookUpMenu(HMENU menu);

// An item's index by position or by command identifier (searching submenus depth first, as
// Win32 does); the menu that holds it comes back in owner. -1 when there is none.
int FindMenuItem(const std::shared_ptr<Menu>& menu, UINT item, bool byPosition, std::shared_ptr<Menu>* owner);

// An item that can be chosen: neither grey nor disabled nor a separator.
bool IsSelectable(const MenuItem& item);
bool IsGrey(const MenuItem& item);

// The text of an item as shown: without its '&' mnemonic markers ("&&" shows one '&') and
// without the accelerator's text after a tab.
std::string ShownText(const std::string& text);
// The label with its '&' markers (for drawing with the access letter underlined) and the
// accelerator's text after the tab.
std::string LabelOf(const std::string& text);
std::string AcceleratorOf(const std::string& text);
// The access letter of an item (the character after its single '&'), lower case; 0 without one.
char MnemonicOf(const std::string& text);

// Makes a menu of the kind given; a null handle when the table is full.
HMENU MakeMenu(bool popup);

// The font of menus, 8-point "MS Sans Serif", kept for the process.
HFONT MenuFont();

// The rectangles of the bar's entries in window coordinates, one per item of the menu (empty
// for entries that are not shown), laid out left to right inside bar.
std::vector<RECT> LayOutMenuBar(HDC dc, const Menu& menu, const RECT& bar);
// The same for a window's bar, on the screen; empty when the window carries no bar.
std::vector<RECT> MenuBarEntriesOnScreen(const Window& window);

// Draws a window's menu bar into bar (window coordinates of dc). The entry at selected is
// drawn raised (highlighted by the keyboard) or, with its drop-down open, pressed.
void PaintMenuBar(HDC dc, HMENU menu, const RECT& bar, int selected, bool open);

}  // namespace kwplatform
