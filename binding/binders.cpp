#include "binding/binders.h"

#include "binding/binding_classes.h"
#include "binding/interface_call.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "ui/control_services.h"

namespace {

HoldingBinderObject* AsHoldingBinder(RuntimeObject* object) { return reinterpret_cast<HoldingBinderObject*>(object); }

using ReceiverCall = void(RuntimeObject* notifier, RuntimeObject* receiver);

// Steps 1 to 4 of both holding binders: leave the old source's receivers, hold the new ends, and
// join the new source's receivers. The new ends are held before the old ones go, so binding the
// same ends again cannot free them on the way.
void HoldEnds(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination) {
  HoldingBinderObject* fields = AsHoldingBinder(binder);
  RuntimeLockObject(source);
  RuntimeLockObject(destination);
  if (RuntimeObject* old = fields->source) {
    fields->source = nullptr;
    if (auto* remove = InterfaceEntry<ReceiverCall>(old, "dataNotifier", "removeDataNotificationReceiver"))
      remove(old, binder);
    RuntimeUnlockObject(old);
  }
  RuntimeObject* oldDestination = fields->destination;
  fields->destination = nullptr;
  RuntimeUnlockObject(oldDestination);
  fields->source = source;
  fields->destination = destination;
  if (auto* add = InterfaceEntry<ReceiverCall>(source, "dataNotifier", "addDataNotificationReceiver"))
    add(source, binder);
}

// The holding binders let their ends go when they are finalised (possible once no notifier
// lists them any more).
void FinaliseHoldingBinder(RuntimeObject* binder, ClassRecord*) {
  HoldingBinderObject* fields = AsHoldingBinder(binder);
  RuntimeObject* ends[] = {fields->source, fields->destination};
  fields->source = nullptr;
  fields->destination = nullptr;
  for (RuntimeObject* end : ends) RuntimeUnlockObject(end);
}

// Runs a holding binder's work on its ends, holding the binder and both ends meanwhile: what the
// work calls may bind the binder again or release its ends.
template <typename Work>
void WithEnds(RuntimeObject* binder, Work work) {
  if (binder == nullptr) return;
  RuntimeLockObject(binder);
  RuntimeObject* source = AsHoldingBinder(binder)->source;
  RuntimeObject* destination = AsHoldingBinder(binder)->destination;
  RuntimeLockObject(source);
  RuntimeLockObject(destination);
  work(source, destination);
  RuntimeUnlockObject(destination);
  RuntimeUnlockObject(source);
  RuntimeUnlockObject(binder);
}

// bind of the holding binders: hold the new ends, then pass the data on once.
void BindEnds(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination,
              void (*dataChanged)(RuntimeObject*)) {
  if (binder == nullptr) return;
  RuntimeLockObject(binder);
  HoldEnds(binder, source, destination);
  dataChanged(binder);
  RuntimeUnlockObject(binder);
}

ClassRecord* DefineBinder(const char* name, uint32_t size, ObjectHook finaliser) {
  return DefineBuiltInClass(name, nullptr, size, nullptr, finaliser);
}

}  // namespace

void SetEnabledIfControl(RuntimeObject* destination, bool enabled) {
  ClassRecord* control = FindClassByName("Control");
  if (control && ObjectIsKindOf(destination, control)) controlEnabledSetter(destination, 0, enabled);
}

void RegisterBinderClasses() {
  ClassRecord* enabling = DefineBinder("enablingBinder", sizeof(HoldingBinderObject), FinaliseHoldingBinder);
  AddBindingInterfaces(enabling, {"dataNotificationReceiver", "bindingInterface"});
  AddMethod(enabling, "bind", CodeAddress(enablingBinderBind));
  AddMethod(enabling, "DataChanged", CodeAddress(enablingBinderDataChanged));

  ClassRecord* action = DefineBinder("actionBinder", sizeof(RuntimeObject), nullptr);
  AddBindingInterfaces(action, {"bindingInterface"});
  AddMethod(action, "bind", CodeAddress(actionBinderBind));

  ClassRecord* text = DefineBinder("stringBinder", sizeof(HoldingBinderObject), FinaliseHoldingBinder);
  AddBindingInterfaces(text, {"bindingInterface", "dataNotificationReceiver"});
  AddMethod(text, "bind", CodeAddress(stringBinderBind));
  AddMethod(text, "DataChanged", CodeAddress(stringBinderDataChanged));

  // 32 bytes like the holding binders, though it keeps nothing.
  ClassRecord* list = DefineBinder("listBinder", sizeof(HoldingBinderObject), nullptr);
  AddBindingInterfaces(list, {"bindingInterface"});
  AddMethod(list, "bind", CodeAddress(listBinderBind));
}

extern "C" {

// A nil end (only application code passes one) is held as nil: a nil source reads as the
// defaults, a nil destination is left alone.
void enablingBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination) {
  BindEnds(binder, source, destination, enablingBinderDataChanged);
}

// The destination is enabled exactly when the source's Boolean is true; a source that gives no
// Boolean disables it.
void enablingBinderDataChanged(RuntimeObject* binder) {
  WithEnds(binder, [](RuntimeObject* source, RuntimeObject* destination) {
    bool value = false;
    if (auto* getBoolean = InterfaceEntry<bool(RuntimeObject*)>(source, "BooleanProvider", "getBoolean"))
      value = getBoolean(source);
    SetEnabledIfControl(destination, value);
  });
}

void stringBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination) {
  BindEnds(binder, source, destination, stringBinderDataChanged);
}

// The destination gets the source's text (nil, the empty text, when the source has none) and,
// when it is a control, is enabled exactly when the source has a value at all.
void stringBinderDataChanged(RuntimeObject* binder) {
  WithEnds(binder, [](RuntimeObject* source, RuntimeObject* destination) {
    RuntimeString* text = nullptr;
    if (auto* getString = InterfaceEntry<RuntimeString*(RuntimeObject*)>(source, "StringProvider", "getString"))
      text = getString(source);
    bool available = true;
    if (auto* dataAvailable = InterfaceEntry<bool(RuntimeObject*)>(source, "DataAvailableProvider", "dataAvailable"))
      available = dataAvailable(source);
    if (auto* setString =
            InterfaceEntry<void(RuntimeObject*, RuntimeString*)>(destination, "StringInterface", "setString"))
      setString(destination, text);
    SetEnabledIfControl(destination, available);
    StringRelease(text);
  });
}

// The destination itself becomes the source's action receiver.
void actionBinderBind(RuntimeObject*, RuntimeObject* source, RuntimeObject* destination) {
  if (auto* add = InterfaceEntry<ReceiverCall>(source, "actionSource", "addActionNotificationReceiver"))
    add(source, destination);
}

// The destination list binds the source as its data.
void listBinderBind(RuntimeObject*, RuntimeObject* source, RuntimeObject* destination) {
  if (auto* bindList = InterfaceEntry<void(RuntimeObject*, RuntimeObject*)>(destination, "ListInterface", "BindList"))
    bindList(destination, source);
}

}  // extern "C"
