/*
 * Owns the menu bar and every menu model, kept in creation order. Each model is a list of slots
 * pairing an item object with an optional submenu. Items keep the requested states (visible,
 * enabled, checked) apart from what the native menu shows (present, shownEnabled, shownChecked).
 * Synchronisation inserts or removes native entries by position, and positions count present
 * entries only, so they are worked out again whenever presence changes. An item leaving its slot,
 * by closing or by its menu's destruction, gives back its command identifier, and its reference is
 * dropped.
 */
#include "ui/menu_model.h"

#include <algorithm>
#include <cstring>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "ui/menu_command_ids.h"
#include "ui/menu_item.h"

namespace {

HMENU menuBar;
std::vector<MenuModel*> menus;  // creation order

// Only the exact text "-" makes a separator.
bool IsSeparatorText(const RuntimeString* text) { return strcmp(StringCText(text), "-") == 0; }

// Puts a slot's native entry at a position (appending when append): a separator for "-", an
// entry opening the submenu, else a string item with the command identifier. An item made
// visible again comes back as what it was, so that a submenu stays reachable and a separator
// does not turn into a "-" item.
bool PutNativeEntry(HMENU menu, const MenuSlot& slot, UINT position, bool append) {
  MenuItemObject* item = AsMenuItem(slot.item);
  auto put = [&](UINT flags, UINT_PTR id, const char* text) {
    flags |= MF_BYPOSITION;
    return (append ? AppendMenuA(menu, flags, id, text) : InsertMenuA(menu, position, flags, id, text)) != FALSE;
  };
  // Converted through uint32_t so the 32-bit identifier is zero-extended to pointer width.
  const auto commandId = static_cast<UINT_PTR>(static_cast<uint32_t>(item->commandId));
  // The separator test comes first, so a "-" item stays a separator even with a submenu.
  if (IsSeparatorText(item->text)) return put(MF_SEPARATOR, commandId, nullptr);
  // An entry opening a submenu is identified by the submenu's handle instead of a command
  // identifier.
  if (slot.submenu) return put(MF_POPUP, reinterpret_cast<UINT_PTR>(slot.submenu->handle), StringCText(item->text));
  return put(MF_STRING, commandId, StringCText(item->text));
}

// Takes a slot's native entry out. An entry that opens a submenu is removed without destroying
// the submenu (DeleteMenu would), which the bar and the model still hold.
void TakeOutNativeEntry(HMENU menu, const MenuSlot& slot, UINT position) {
  if (slot.submenu)
    RemoveMenu(menu, position, MF_BYPOSITION);
  else
    DeleteMenu(menu, position, MF_BYPOSITION);
}

void DestroyMenuModel(MenuModel* menu) {
  for (MenuSlot& slot : menu->slots) {
    MenuItemObject* item = AsMenuItem(slot.item);
    // The item can outlive its menu, so its identifier, menu and presence are cleared before the
    // menu's reference to it is dropped.
    FreeMenuCommandId(item->commandId);
    item->commandId = 0;
    item->menu = nullptr;
    item->present = 0;
    RuntimeUnlockObject(slot.item);
  }
  // A submenu may already have gone with a menu that holds an entry for it.
  if (IsMenu(menu->handle)) DestroyMenu(menu->handle);
  delete menu;
}

bool NameMatches(RuntimeObject* item, const RuntimeString* name) {
  return StringEqualsFolded(AsMenuItem(item)->name, name);
}

template <typename Visit>
void ForEachSlot(Visit visit) {
  for (MenuModel* menu : menus)
    for (size_t index = 0; index < menu->slots.size(); index++)
      if (!visit(menu, index)) return;
}

}  // namespace

HMENU MenuBarHandle() { return menuBar; }

const std::vector<MenuModel*>& AllMenus() { return menus; }

void CreateMenuBar() {
  DestroyMenuBar();
  // Any earlier bar and all its menus are destroyed first, so a second read starts empty.
  menuBar = CreateMenu();
}

MenuModel* CreateMenuModel() {
  // Each model is listed at once, so DestroyMenuBar frees it even when reading fails part way.
  auto* menu = new MenuModel{CreatePopupMenu(), {}};
  menus.push_back(menu);
  return menu;
}

void DestroyMenuBar() {
  // Newest first: submenus before the menus that hold entries for them.
  while (!menus.empty()) {
    MenuModel* menu = menus.back();
    // Popped before it is destroyed, so the list never holds a freed model.
    menus.pop_back();
    DestroyMenuModel(menu);
  }
  if (menuBar && IsMenu(menuBar)) DestroyMenu(menuBar);
  menuBar = nullptr;
}

RuntimeObject* AppendMenuItem(MenuModel* menu, ClassRecord* itemClass, const MenuItemDescription& description,
                              MenuModel* submenu) {
  // Null is returned for a missing menu or class, or a class not derived from MenuItem; the bar
  // reader then treats the block as damaged.
  if (menu == nullptr || itemClass == nullptr || !ClassInherits(itemClass, MenuItemClass())) return nullptr;
  RuntimeObject* object = NewInstance(itemClass);
  MenuItemObject* item = AsMenuItem(object);
  StringAssign(&item->name, &description.name);
  StringAssign(&item->text, &description.text);
  StringAssign(&item->commandKey, &description.commandKey);
  StringAssign(&item->balloonHelp, &description.balloonHelp);
  StringAssign(&item->disabledBalloonHelp, &description.disabledBalloonHelp);
  item->index = description.index;
  // Any tag from construction is dropped: the item starts with none.
  StringRelease(item->tag);
  item->tag = nullptr;
  item->menu = menu;
  // The item is appended last, so its position is the number of present entries before it: of
  // three slots with one hidden, it gets 2.
  item->position = static_cast<int32_t>(std::count_if(
      menu->slots.begin(), menu->slots.end(), [](const MenuSlot& slot) { return AsMenuItem(slot.item)->present; }));
  item->enabled = item->shownEnabled = item->visible = 1;
  // 0 when all 1024 identifiers are taken; such an item is never found by command.
  item->commandId = AllocateMenuCommandId();
  MenuSlot slot = {object, submenu};
  // present records whether the native append succeeded; a refused entry is left out of later
  // positions.
  item->present = PutNativeEntry(menu->handle, slot, 0, true) ? 1 : 0;
  menu->slots.push_back(slot);
  return object;
}

RuntimeObject* FindMenuItemNamed(const RuntimeString* name, int32_t index) {
  RuntimeObject* found = nullptr;
  // The name is compared case-folded and the index exactly; the first match in creation order wins
  // and the walk stops there.
  ForEachSlot([&](MenuModel* menu, size_t slot) {
    RuntimeObject* item = menu->slots[slot].item;
    if (AsMenuItem(item)->index == index && NameMatches(item, name)) found = item;
    return found == nullptr;
  });
  return found;
}

RuntimeObject* FindMenuItemNamed(const char* name, int32_t index) {
  RuntimeString* text = StringFromCString(name);
  RuntimeObject* found = FindMenuItemNamed(text, index);
  StringRelease(text);
  return found;
}

RuntimeObject* FindMenuItemByCommand(int32_t commandId) {
  if (commandId == 0) return nullptr;  // the identifier of items made when none was free
  RuntimeObject* found = nullptr;
  ForEachSlot([&](MenuModel* menu, size_t slot) {
    RuntimeObject* item = menu->slots[slot].item;
    if (AsMenuItem(item)->commandId == commandId) found = item;
    return found == nullptr;
  });
  return found;
}

std::vector<RuntimeObject*> AllMenuItems() {
  std::vector<RuntimeObject*> items;
  ForEachSlot([&](MenuModel* menu, size_t slot) {
    items.push_back(menu->slots[slot].item);
    return true;
  });
  return items;
}

RuntimeObject* CloneMenuItem(const RuntimeString* name) {
  MenuModel* templateMenu = nullptr;
  size_t templateSlot = 0;
  std::vector<int32_t> usedIndexes;
  // Every slot is walked: the template ends as the last item with the name, and every index that
  // name uses is collected.
  ForEachSlot([&](MenuModel* menu, size_t slot) {
    RuntimeObject* item = menu->slots[slot].item;
    if (NameMatches(item, name)) {
      templateMenu = menu;
      templateSlot = slot;
      usedIndexes.push_back(AsMenuItem(item)->index);
    }
    return true;
  });
  if (templateMenu == nullptr) return nullptr;
  int32_t index = 0;
  while (std::find(usedIndexes.begin(), usedIndexes.end(), index) != usedIndexes.end()) index++;

  MenuItemObject* source = AsMenuItem(templateMenu->slots[templateSlot].item);
  // Same class as the template, so the handlers of a subclass apply to the clone.
  RuntimeObject* object = NewInstance(source->header.classRecord);
  MenuItemObject* clone = AsMenuItem(object);
  StringAssign(&clone->name, &source->name);
  StringAssign(&clone->text, &source->text);
  StringAssign(&clone->balloonHelp, &source->balloonHelp);
  StringAssign(&clone->disabledBalloonHelp, &source->disabledBalloonHelp);
  clone->index = index;
  StringRelease(clone->tag);
  clone->tag = nullptr;
  // The command key and the checked state are not copied from the template.
  clone->enabled = clone->visible = 1;
  // Not in the native menu yet: the next presence synchronisation inserts it after the template
  // and sets its position there.
  clone->present = 0;
  clone->menu = templateMenu;
  clone->position = source->position + 1;
  clone->commandId = AllocateMenuCommandId();
  // Inserted as the slot right after the template, with no submenu.
  templateMenu->slots.insert(templateMenu->slots.begin() + static_cast<std::ptrdiff_t>(templateSlot) + 1,
                             MenuSlot{object, nullptr});
  RuntimeLockObject(object);  // the caller's; the menu keeps the first
  return object;
}

void CloseMenuItem(RuntimeObject* object) {
  if (object == nullptr || !IsMenuItemObject(object)) return;
  MenuItemObject* item = AsMenuItem(object);
  for (MenuModel* menu : menus) {
    auto found =
        std::find_if(menu->slots.begin(), menu->slots.end(), [&](const MenuSlot& slot) { return slot.item == object; });
    if (found == menu->slots.end()) continue;
    // Only a present entry has a native position to take out.
    if (item->present) TakeOutNativeEntry(menu->handle, *found, static_cast<UINT>(item->position));
    menu->slots.erase(found);
    FreeMenuCommandId(item->commandId);
    item->commandId = 0;
    item->menu = nullptr;
    item->present = 0;
    // The entries after it move up by one, so positions and presence are worked out again at once.
    SynchroniseMenuPresence(menu);
    RuntimeUnlockObject(object);  // may destroy it: last
    return;
  }
}

void SynchroniseMenuPresence(MenuModel* menu) {
  // Every item, present or not, records the position it would take; only present entries advance
  // the count.
  UINT position = 0;
  for (const MenuSlot& slot : menu->slots) {
    MenuItemObject* item = AsMenuItem(slot.item);
    item->position = static_cast<int32_t>(position);
    if (item->visible) {
      // A freshly inserted entry is natively enabled and unchecked, so the shown states are reset
      // to match; the state comparison in SynchroniseMenu then applies the real state.
      if (!item->present && PutNativeEntry(menu->handle, slot, position, false)) {
        item->present = 1;
        item->shownEnabled = 1;
        item->shownChecked = 0;
      }
      // An entry the native menu refused takes no place there.
      if (item->present) position++;
    } else if (item->present) {
      // Removed at the current position, which does not advance, so the next entry takes that
      // place.
      TakeOutNativeEntry(menu->handle, slot, position);
      item->present = 0;
    }
  }
}

void SynchroniseMenu(MenuModel* menu) {
  // Presence comes first, so the positions are current before states are applied by position.
  SynchroniseMenuPresence(menu);
  for (const MenuSlot& slot : menu->slots) {
    MenuItemObject* item = AsMenuItem(slot.item);
    if (!item->present) continue;
    const auto position = static_cast<UINT>(item->position);
    bool enabled = item->enabled != 0;
    // The native menu is touched only where the requested state differs from the shown one.
    if (enabled != (item->shownEnabled != 0))
      EnableMenuItem(menu->handle, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    item->shownEnabled = enabled;
  }
  for (const MenuSlot& slot : menu->slots) {
    MenuItemObject* item = AsMenuItem(slot.item);
    if (!item->present) continue;
    bool checked = item->checked != 0;
    if (checked != (item->shownChecked != 0))
      CheckMenuItem(menu->handle, static_cast<UINT>(item->position),
                    MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
    item->shownChecked = checked;
  }
}
