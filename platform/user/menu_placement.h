// Where menus open on the screen: a bar entry's drop-down under the entry, a submenu beside
// the item that opens it, a popup menu at a point by its alignment flags. A menu that would
// cross the screen's edge opens on the other side (above the entry, left of its parent menu,
// left of or above the point) when it fits there, and is moved onto the screen otherwise.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

RECT PlaceDropDown(const RECT& entry, SIZE size);
RECT PlaceSubmenu(const RECT& parentMenu, const RECT& item, SIZE size);
// flags are TrackPopupMenu's; exclude (may be null) is a rectangle the menu keeps clear of,
// beside it with TPM_HORIZONTAL, above or below it with TPM_VERTICAL.
RECT PlacePopupMenu(POINT point, UINT flags, SIZE size, const RECT* exclude);

}  // namespace kwplatform
