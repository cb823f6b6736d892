// The application's menu bar: one native bar, every menu of the application (top-level menus
// and submenus alike, in creation order), their item slots, and the passes that bring the
// native menus in line with the items' requested state.
#pragma once

#include <cstdint>
#include <vector>

#include "core/runtime_layout.h"
#include "platform/win32.h"

struct MenuModel;

// One entry of a menu: the item (the menu holds a reference to it) and, for an entry that
// opens a submenu, that submenu.
struct MenuSlot {
  RuntimeObject* item;
  MenuModel* submenu;
};

struct MenuModel {
  HMENU handle;  // a native popup menu
  std::vector<MenuSlot> slots;
};

// The native bar, null until a menu-bar block was read.
HMENU MenuBarHandle();
// Every menu, in creation order.
const std::vector<MenuModel*>& AllMenus();

// Creates the bar (CreateMenu); an existing bar is destroyed first.
void CreateMenuBar();
// A new popup menu, registered after the others.
MenuModel* CreateMenuModel();
// Destroys every menu (DestroyMenu, the items' command identifiers freed, the items released)
// and the bar.
void DestroyMenuBar();

// What a new item of a menu is made from; the strings are the caller's, the item takes its own
// references.
struct MenuItemDescription {
  RuntimeString* name;
  RuntimeString* text;
  RuntimeString* commandKey;
  RuntimeString* balloonHelp;
  RuntimeString* disabledBalloonHelp;
  int32_t index;
};
// Makes a new item of the class (a MenuItem or a class derived from it), appends it to the menu
// and to the native popup (a separator, an entry opening submenu, or a string item with its
// command identifier), enabled, visible and present. Null when the class is not a MenuItem.
RuntimeObject* AppendMenuItem(MenuModel* menu, ClassRecord* itemClass, const MenuItemDescription& description,
                              MenuModel* submenu);

// Lookups over every menu in creation order, items in order. Names compare case-folded. No
// reference is added.
RuntimeObject* FindMenuItemNamed(const RuntimeString* name, int32_t index);
RuntimeObject* FindMenuItemNamed(const char* name, int32_t index);
RuntimeObject* FindMenuItemByCommand(int32_t commandId);
// Every item of every menu, in that order.
std::vector<RuntimeObject*> AllMenuItems();

// A new item after the last item with that name, of its class, with the smallest index >= 0
// that no item of that name uses; it is not present until the next synchronisation. The
// caller gets a reference. Null when no item has the name.
RuntimeObject* CloneMenuItem(const RuntimeString* name);
// Takes the item out of its menu and the native menu, frees its command identifier and
// releases the menu's reference; the other items' positions follow.
void CloseMenuItem(RuntimeObject* item);

// Synchronisation of one menu with its native popup: presence (items made visible are
// inserted, items made invisible removed, positions recounted), then enabling, then checks.
void SynchroniseMenuPresence(MenuModel* menu);
void SynchroniseMenu(MenuModel* menu);
