/*
 * Serves the four standard Edit menu items from a text pane's state and passes chosen menu items
 * to language menu handlers. A fixed table pairs each item name with its command. CommandAllowed
 * decides each command from the state. EnableStandardEditItems writes that decision into each item
 * found by name, and StandardEditCommandFor turns a chosen item back into its command.
 * OfferToMenuHandlers does not use the table.
 */
#include "ui/standard_edit_items.h"

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "platform/win32.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"

namespace {

struct StandardEditItem {
  const char* name;
  StandardEditCommand command;
};

// Each entry is looked up as a single item (NotInMenuArray), never as an element of a menu array.
constexpr StandardEditItem StandardEditItems[] = {{"EditCut", StandardEditCommand::Cut},
                                                  {"EditCopy", StandardEditCommand::Copy},
                                                  {"EditPaste", StandardEditCommand::Paste},
                                                  {"EditClear", StandardEditCommand::Clear}};

// Cut and clear need an editable selection, copy a selection that may be shown, paste an
// editable field and text on the clipboard.
bool CommandAllowed(StandardEditCommand command, const StandardEditState& state) {
  switch (command) {
    case StandardEditCommand::Cut:
      return state.hasSelection && !state.readOnly && !state.password;
    case StandardEditCommand::Copy:
      return state.hasSelection && !state.password;
    case StandardEditCommand::Clear:
      return state.hasSelection && !state.readOnly;
    case StandardEditCommand::Paste:
      // Paste is the only check that asks the system rather than the state: it is ready only while
      // the clipboard offers CF_TEXT.
      return !state.readOnly && IsClipboardFormatAvailable(CF_TEXT);
    case StandardEditCommand::None:
      break;
  }
  return false;
}

using MenuHandler = int32_t (*)(RuntimeObject* object);
using ArrayMenuHandler = int32_t (*)(RuntimeObject* object, int32_t index);

}  // namespace

void EnableStandardEditItems(const StandardEditState& state) {
  // An item missing from the menu bar is left alone. A present item is set to 1 or 0 on every
  // pass, so each pass overrides the one before.
  for (const StandardEditItem& standard : StandardEditItems)
    if (RuntimeObject* item = FindMenuItemNamed(standard.name, NotInMenuArray))
      AsMenuItem(item)->enabled = CommandAllowed(standard.command, state) ? 1 : 0;
}

StandardEditCommand StandardEditCommandFor(RuntimeObject* menuItem, const StandardEditState& state) {
  if (menuItem == nullptr) return StandardEditCommand::None;
  // The chosen item is matched by identity against each name's current lookup. For example, a
  // chosen EditCopy with no selection matches the second entry and yields None.
  for (const StandardEditItem& standard : StandardEditItems)
    if (FindMenuItemNamed(standard.name, NotInMenuArray) == menuItem)
      return CommandAllowed(standard.command, state) ? standard.command : StandardEditCommand::None;
  return StandardEditCommand::None;
}

bool OfferToMenuHandlers(RuntimeObject* object, RuntimeObject* menuItem, bool wholeChain) {
  if (object == nullptr || menuItem == nullptr) return false;
  // A handler may close the window or the item.
  RuntimeLockObject(object);
  // Both objects stay locked for the whole walk and are unlocked in reverse order afterwards.
  RuntimeLockObject(menuItem);
  const MenuItemObject* item = AsMenuItem(menuItem);
  bool handled = false;
  for (const ClassRecord* classRecord = object->classRecord; classRecord && !handled;
       classRecord = wholeChain ? classRecord->superclass : nullptr) {
    for (const MenuHandlerNode* handler = classRecord->menuHandlers; handler && !handled; handler = handler->next) {
      if (!StringEqualsFolded(handler->menuItemName, item->name)) continue;
      // Only an item of a menu array passes its index.
      int32_t result = item->index == NotInMenuArray
                           ? reinterpret_cast<MenuHandler>(handler->entry)(object)
                           : reinterpret_cast<ArrayMenuHandler>(handler->entry)(object, item->index);
      // Only the low byte of the result counts: 0x100 is not handled, 0x01 is. The first handled
      // result ends both loops.
      handled = (result & 0xFF) != 0;
    }
  }
  RuntimeUnlockObject(menuItem);
  RuntimeUnlockObject(object);
  return handled;
}
