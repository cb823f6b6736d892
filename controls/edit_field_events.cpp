#include "controls/edit_field_events.h"

#include "controls/edit_field.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "ui/standard_edit_items.h"

namespace {

NativeEditControl* NativeOf(RuntimeObject* field) {
  return field ? AsNativeEditControl(AsControl(field)->pane) : nullptr;
}

StandardEditState EditStateOf(RuntimeObject* field, NativeEditControl* control) {
  return {control->HasSelection(), control->ReadOnly(), AsEditField(field)->password != 0};
}

// Raises a change event unless the field is inside its own handler of that event. The field is
// held while the handler runs, which may close its window and with it this sink.
void RaiseGuarded(RuntimeObject* field, uint8_t EditFieldObject::*guard, const char* event, bool updateMenu) {
  EditFieldObject* fields = AsEditField(field);
  if (fields->*guard) return;
  RuntimeLockObject(field);
  fields->*guard = 1;
  RaiseObjectEvent(field, event);
  if (updateMenu) UpdateEditMenuOfField(field);
  fields->*guard = 0;
  RuntimeUnlockObject(field);
}

}  // namespace

void UpdateEditMenuOfField(RuntimeObject* field) {
  if (NativeEditControl* control = NativeOf(field)) EnableStandardEditItems(EditStateOf(field, control));
}

EditFieldSink::~EditFieldSink() {
  if (field && AsEditField(field)->sink == this) AsEditField(field)->sink = nullptr;
}

void EditFieldSink::TextChanged() {
  if (field) RaiseGuarded(field, &EditFieldObject::inTextChange, "TextChange", false);
}

void EditFieldSink::SelectionChanged() {
  if (field) RaiseGuarded(field, &EditFieldObject::inSelChange, "SelChange", true);
}

void EditFieldSink::GotFocus() {
  if (field) RaiseObjectEvent(field, "GotFocus");
}

void EditFieldSink::LostFocus() {
  if (field) RaiseObjectEvent(field, "LostFocus");
}

bool EditFieldSink::KeyTyped(uint8_t character, uint8_t) {
  if (field == nullptr) return false;
  RuntimeString* key = StringFromBytes(&character, 1);
  bool consumed = (RaiseObjectEvent(field, "KeyDown", key) & 0xFF) != 0;
  StringRelease(key);
  return consumed;
}

void EditFieldSink::EnableMenuItems() {
  if (field == nullptr) return;
  UpdateEditMenuOfField(field);
  RaiseObjectEvent(field, "EnableMenuItems");
}

bool EditFieldSink::MenuCommand(RuntimeObject* menuItem) {
  RuntimeObject* target = field;
  if (target == nullptr) return false;
  // The application's own handlers of the item come first.
  // A handler may close the field's window: the field is held, and its control looked up again.
  RuntimeLockObject(target);
  bool handled = OfferToMenuHandlers(target, menuItem, true);
  NativeEditControl* control = handled ? nullptr : NativeOf(target);
  if (control)
    handled = PerformStandardEditCommand(control, StandardEditCommandFor(menuItem, EditStateOf(target, control)));
  RuntimeUnlockObject(target);
  return handled;
}
