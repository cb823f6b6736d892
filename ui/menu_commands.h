// Menu commands and the enabling pass: a chosen item goes to the focused pane, the front
// window, the application and the item itself, in that order; before the bar opens, every item
// is disabled and then enabled by whoever serves it, and the native menus follow.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "platform/win32.h"

class Pane;

// Who is offered a command and asked to enable items: the focused pane, the front window (the
// object of a language window, or nil) and the application object.
struct MenuTargets {
  Pane* focusedPane;
  RuntimeObject* frontWindow;
  RuntimeObject* application;
};
// The targets as the application stands: the front window is the active MDI document in MDI
// mode, else the window that carries the bar.
MenuTargets CurrentMenuTargets();

// The focused pane's MenuCommand; the menu handlers of the front window's own class, then of
// the application's (superclasses are not searched); the item's Action. True when one of them
// handled the command.
bool DispatchMenuItem(RuntimeObject* item, const MenuTargets& targets);
// WM_COMMAND from a menu or an accelerator: the item with the identifier, if any.
bool HandleMenuCommand(int32_t commandId);

// Every item disabled; each item's EnableMenu; the focused pane's EnableMenuItems; the front
// window's and the application's EnableMenuItems events; every menu synchronised. Nothing
// happens before a menu bar was read.
void RunMenuEnablingPass(const MenuTargets& targets);
// WM_INITMENU: the pass runs when the menu opening is the application's bar (not a popup menu
// or a window's system menu).
void HandleInitMenu(HMENU menu);

// Start-up reads the bar with ReadMenuBar, and new windows find it through the provider.
void InstallMenus();
