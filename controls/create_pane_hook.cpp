/*
 * Registers a class's pane-creation function as its own handler of the CreatePane event.
 */
#include "controls/create_pane_hook.h"

#include "core/class_registry.h"
#include "core/runtime_string.h"

void AddCreatePaneHook(ClassRecord* classRecord, CreatePaneHook hook) {
  RuntimeString* name = StringFromCString("CreatePane");
  AddEventHandler(classRecord, name, CodeAddress(hook), 0);
  StringRelease(name);
}
