/*
 * Registers everything data binding needs, behind one guard: the interface classes from a fixed
 * table, then the binder classes, the control, popup and list box part classes, and the window's
 * binding steps. Classes that take part in binding call AddBindingInterfaces, which runs the
 * registration first, so the interface classes exist before any class lists them.
 */
#include "binding/binding_classes.h"

#include "binding/binders.h"
#include "binding/control_participants.h"
#include "binding/interface_call.h"
#include "binding/list_box_parts.h"
#include "binding/popup_participant.h"
#include "binding/window_bindings.h"
#include "core/class_registry.h"

namespace {

// Each interface with its methods in declaration order; the order numbers the methods.
struct InterfaceRow {
  const char* name;
  std::initializer_list<const char*> methods;
};

// A method's place in its row is its number, so inserting or reordering a method in a row
// renumbers the methods after it for every caller.
const InterfaceRow interfaceRows[] = {
    {"StringProvider", {"getString"}},
    {"StringInterface", {"setString"}},
    {"ListInterface", {"BindList"}},
    {"BooleanProvider", {"getBoolean", "setBoolean"}},
    {"actionSource", {"addActionNotificationReceiver", "removeActionNotificationReceiver"}},
    {"actionNotificationReceiver", {"PerformAction"}},
    {"DataAvailableProvider", {"dataAvailable"}},
    {"dataNotifier", {"addDataNotificationReceiver", "removeDataNotificationReceiver"}},
    {"dataNotificationReceiver", {"dataChanged"}},
    {"listSelectionNotifier", {"addListSelectionNotificationReceiver", "removeListSelectionNotificationReceiver"}},
    {"listSelectionNotificationReceiver", {"selectionChanging", "selectionChanged"}},
    {"bindingInterface", {"bind"}},
    {"bindingPartInterface", {"getBoundPart"}},
    {"listDataProvider", {"GetCount", "GetRow"}},
    {"listDataNotifier", {"addListDataNotificationReceiver", "removeListDataNotificationReceiver"}},
    {"listDataNotificationReceiver", {"listDataInsertedRow", "listDataRemovedRow", "listDataReload"}},
    {"tupleInterface", {"FieldCount", "getIndString"}},
};

// Interface methods carry names only, like the interfaces an image declares: the methods of
// built-in and application classes that implement them carry no parameter lists either, so
// the interface tables match them by name.
void RegisterInterfaceClasses() {
  for (const InterfaceRow& row : interfaceRows) {
    // Each interface is a bare object-sized class flagged as an interface, which InterfaceNamed
    // requires; its methods get no code, since the code comes from the classes that list the
    // interface.
    ClassRecord* interfaceClass = DefineBuiltInClass(row.name, nullptr, sizeof(RuntimeObject));
    interfaceClass->isInterface = 1;
    for (const char* method : row.methods) AddMethod(interfaceClass, method, nullptr);
  }
}

}  // namespace

void RegisterBindingClasses() {
  if (FindClassByName("bindingInterface")) return;
  // Interfaces come first: each later step reaches AddBindingInterfaces, which calls this function
  // again, and only the bindingInterface class already existing makes that nested call return at
  // once instead of starting the registration over.
  RegisterInterfaceClasses();
  RegisterBinderClasses();
  RegisterControlPartClasses();
  RegisterPopupRowTagClass();
  RegisterListboxPartClasses();
  InstallWindowBindingSteps();
}

void AddBindingInterfaces(ClassRecord* classRecord, std::initializer_list<const char*> interfaceNames) {
  RegisterBindingClasses();
  // A name that InterfaceNamed does not find as an interface class is skipped without notice.
  for (const char* name : interfaceNames)
    if (ClassRecord* interfaceClass = InterfaceNamed(name)) AddInterface(classRecord, interfaceClass);
}
