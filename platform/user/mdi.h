// The multiple-document interface's own window class and its window menu.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

// Registers "MDICLIENT" for every module; the class lookup does it before its first search.
void RegisterMdiClientClass();

// The window menu: a client's documents listed at the menu's end, the active one checked; and
// the list taken out again.
void ListDocumentsInWindowMenu(HMENU menu, HWND client, UINT firstChildId, HWND active);
void RemoveDocumentsFromWindowMenu(HMENU menu, UINT firstChildId);

}  // namespace kwplatform
