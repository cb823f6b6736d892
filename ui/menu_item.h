// The MenuItem object (72 bytes with its header in the 32-bit engine) and the built-in classes
// MenuItem and QuitMenuItem. Compiled subclasses lay their fields out after these: do not
// reorder, insert or widen fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime_layout.h"

struct MenuModel;

constexpr int32_t NotInMenuArray = static_cast<int32_t>(0x80000000u);

struct MenuItemObject {
  RuntimeObject header;
  RuntimeString* name;  // the key by which code and menu handlers find the item
  RuntimeString* text;  // the label shown; "-" makes a separator
  RuntimeString* balloonHelp;
  RuntimeString* disabledBalloonHelp;
  int32_t index;  // in its menu array, or NotInMenuArray
  RuntimeString* tag;
  MenuModel* menu;   // the owning menu, null once closed
  int32_t position;  // among the items present in the native menu
  RuntimeString* commandKey;
  uint8_t enabled;  // requested; the native item follows at the next synchronisation
  uint8_t shownEnabled;
  uint8_t checked;
  uint8_t shownChecked;
  uint8_t visible;
  uint8_t present;    // the item is in the native menu
  int32_t commandId;  // 1000 to 2023, or 0
};

#if defined(__i386__)
static_assert(sizeof(MenuItemObject) == 72);
static_assert(offsetof(MenuItemObject, index) == 40);
static_assert(offsetof(MenuItemObject, enabled) == 60);
static_assert(offsetof(MenuItemObject, commandId) == 68);
#endif

inline MenuItemObject* AsMenuItem(RuntimeObject* object) { return reinterpret_cast<MenuItemObject*>(object); }

// Registers MenuItem, then QuitMenuItem.
void RegisterMenuItemClasses();
ClassRecord* MenuItemClass();
bool IsMenuItemObject(const RuntimeObject* object);

// Raises the item's Action as MenuItem declares it, so that a class of the engine that
// handles it itself (QuitMenuItem) is reached; true when it reports the command handled.
bool RaiseMenuItemAction(RuntimeObject* item);
// Raises the item's EnableMenu.
void RaiseMenuItemEnableMenu(RuntimeObject* item);
