#include "ui/menu_services.h"

#include "core/field_accessors.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"

namespace {

RuntimeObject* WithReference(RuntimeObject* object) {
  RuntimeLockObject(object);
  return object;
}

}  // namespace

extern "C" {

RuntimeObject* RuntimeMenuReference(RuntimeString* name) {
  return WithReference(FindMenuItemNamed(name, NotInMenuArray));
}

RuntimeObject* RuntimeMenuArrayReference(RuntimeString* name, int32_t index) {
  return WithReference(FindMenuItemNamed(name, index));
}

RuntimeObject* RuntimeCloneMenu(RuntimeString* name) { return CloneMenuItem(name); }

void RuntimeCloseMenuItem(RuntimeObject* item) { CloseMenuItem(item); }

// The native item follows at the next synchronisation, when a menu opens.
void RuntimeEnableMenu(RuntimeObject* item) {
  if (item) AsMenuItem(item)->enabled = 1;
}

// Kept for compiled code that calls it; the enabling pass runs when a menu opens.
void enableMenuItems(RuntimeObject*) {}

RuntimeString* menuItemTextGetter(RuntimeObject* item, int32_t) {
  return item ? StringRetain(AsMenuItem(item)->text) : nullptr;
}

// A present item shows the new text at once.
void menuItemTextSetter(RuntimeObject* object, int32_t, RuntimeString* text) {
  if (object == nullptr) return;
  MenuItemObject* item = AsMenuItem(object);
  StringAssign(&item->text, &text);
  if (!item->present || item->menu == nullptr) return;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<char*>(StringCText(item->text));
  SetMenuItemInfoA(item->menu->handle, static_cast<UINT>(item->position), TRUE, &info);
}

void menuItemCommandKeySetter(RuntimeObject* item, int32_t, RuntimeString* key) {
  // Stored only: no accelerator is installed for it.
  stringSetter(item, offsetof(MenuItemObject, commandKey), key);
}

}  // extern "C"
