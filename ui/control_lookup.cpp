#include "ui/control_lookup.h"

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "ui/control_object.h"
#include "ui/control_table.h"
#include "ui/property_text.h"
#include "ui/window_classes.h"
#include "ui/window_creation.h"
#include "ui/window_object.h"

namespace {

ControlTable* TableOf(RuntimeObject* window) {
  return IsWindowObject(window) ? AsWindow(window)->controlTable : nullptr;
}

RuntimeObject* Referenced(RuntimeObject* control) {
  RuntimeLockObject(control);
  return control;
}

// The key of a clone: name + "*0" outside a control array (the clone keeps the marker index);
// in an array the first index from 0 up that no member holds.
RuntimeString* CloneKey(const ControlTable* table, const ControlSetRecord* record, int32_t* index) {
  if (record->index == NotInControlArray) {
    *index = NotInControlArray;
    return StringJoin({StringCText(record->name), "*0"});
  }
  for (int32_t candidate = 0;; candidate++) {
    RuntimeString* key = ControlKey(record->name, candidate);
    if (ControlTableLookup(table, key) == nullptr) {
      *index = candidate;
      return key;
    }
    StringRelease(key);
  }
}

}  // namespace

extern "C" {

RuntimeObject* RuntimeControlFetch(RuntimeObject* window, RuntimeString* name) {
  return ControlTableLookup(TableOf(window), name);
}

RuntimeObject* RuntimeControlReference(RuntimeObject* window, RuntimeString* name) {
  return Referenced(RuntimeControlFetch(window, name));
}

RuntimeObject* RuntimeControlArrayItemReference(RuntimeObject* window, RuntimeString* name, int32_t index) {
  ControlTable* table = TableOf(window);
  if (table == nullptr) return nullptr;
  RuntimeString* key = ControlKey(name, index);
  RuntimeObject* control = ControlTableLookup(table, key);
  StringRelease(key);
  return Referenced(control);
}

RuntimeObject* RuntimeCloneControlReference(RuntimeObject* window, RuntimeString* name) {
  ControlTable* table = TableOf(window);
  // A closed window has no table any more: nothing can join it.
  if (table == nullptr) return nullptr;
  ControlSetRecord* record = ControlSetFind(AsWindow(window)->controlSets, name);
  if (record == nullptr || record->classRecord == nullptr) return nullptr;
  RuntimeString* templateKey = ControlKey(record->name, record->index);
  RuntimeObject* model = ControlTableLookup(table, templateKey);
  StringRelease(templateKey);

  RuntimeObject* clone = NewInstance(record->classRecord);
  PlaceControlInWindow(clone, window);
  bool isControl = IsControlObject(clone);
  if (isControl && model && IsControlObject(model)) AsControl(clone)->container = AsControl(model)->container;

  int32_t index = NotInControlArray;
  RuntimeString* key = CloneKey(table, record, &index);
  // The table keeps the creation reference; the caller gets one more.
  ControlTableInsert(table, key, clone);
  StringRelease(key);
  RuntimeLockObject(clone);
  for (ControlPropertyText* pair = record->first; pair; pair = pair->next)
    ApplyPropertyText(clone, pair->name, pair->value);
  if (!isControl) return clone;
  AsControl(clone)->index = index;
  // Open may close the window; the caller's reference keeps the clone alive.
  CreateControlPane(clone);
  RaiseObjectEvent(clone, "Open");
  return clone;
}

}  // extern "C"
