// The popup windows that show menus: windows of the class "#32768", owned by the menu's owner
// window and shown above it without taking the activation. Each shows one menu, with one item
// highlighted or none.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

// Registers "#32768" for every module; the class lookup does it before its first search.
void RegisterMenuPopupClass();

// The size a popup window needs to show the menu as it stands.
SIZE MenuPopupSize(HMENU menu);

// Makes and shows the popup window of a menu at a screen rectangle; null when it cannot.
HWND OpenMenuPopup(HWND owner, HMENU menu, const RECT& screen);

HMENU MenuOfPopup(HWND popup);
int SelectedPopupItem(HWND popup);
// Highlights the item at index (-1: none) and repaints what changed.
void SelectPopupItem(HWND popup, int index);

// The item whose row holds a screen point (a separator's too), or -1 (the frame, outside).
int PopupItemAt(HWND popup, POINT screen);
// Where an item's row lies on the screen.
bool PopupItemRectangle(HWND popup, int index, RECT* screen);

}  // namespace kwplatform
