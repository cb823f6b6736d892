#include "binding/window_bindings.h"

#include "binding/interface_call.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "ui/window_creation.h"

namespace {

struct ReceiversOfClass {
  const char* className;
  ControlReceiversRelease release;
};
ReceiversOfClass receiverClasses[16];
int receiverClassCount;

}  // namespace

void InstallWindowBindingSteps() {
  WindowCreationHooks& hooks = TheWindowCreationHooks();
  hooks.bind = BindThroughClass;
  hooks.boundPart = BoundPartOf;
  hooks.releaseBindings = ReleaseControlReceivers;
}

RuntimeObject* BoundPartOf(RuntimeObject* object, RuntimeString* partName) {
  auto* getBoundPart =
      InterfaceEntry<RuntimeObject*(RuntimeObject*, RuntimeString*)>(object, "bindingPartInterface", "getBoundPart");
  return getBoundPart ? getBoundPart(object, partName) : nullptr;
}

// Only a class that implements bindingInterface is made: creating an object of any other class
// (a window, say) for nothing could run its initialiser's side effects.
void BindThroughClass(int32_t binderClassIndex, RuntimeObject* source, RuntimeObject* destination) {
  ClassRecord* binderClass = ProjectClass(binderClassIndex);
  ClassRecord* bindingInterface = InterfaceNamed("bindingInterface");
  if (binderClass == nullptr || binderClass->isInterface || bindingInterface == nullptr ||
      !ClassImplements(binderClass, bindingInterface))
    return;
  RuntimeObject* binder = NewInstance(binderClass);
  auto* bind = InterfaceEntry<void(RuntimeObject*, RuntimeObject*, RuntimeObject*)>(binder, "bindingInterface", "bind");
  if (bind) bind(binder, source, destination);
  RuntimeUnlockObject(binder);
}

void RegisterControlReceivers(const char* className, ControlReceiversRelease release) {
  for (int index = 0; index < receiverClassCount; index++)
    if (CStringCompareFolded(receiverClasses[index].className, className) == 0) {
      receiverClasses[index].release = release;
      return;
    }
  if (receiverClassCount < static_cast<int>(sizeof receiverClasses / sizeof receiverClasses[0]))
    receiverClasses[receiverClassCount++] = {className, release};
}

// A closed window's controls are never notified again, but their receivers (binders that hold
// the controls in turn) would keep them alive for good: the lists are emptied when the window
// lets its controls go, which breaks those cycles.
void ReleaseControlReceivers(RuntimeObject* control) {
  if (control == nullptr) return;
  for (int index = 0; index < receiverClassCount; index++) {
    ClassRecord* controlClass = FindClassByName(receiverClasses[index].className);
    if (controlClass && ClassInherits(control->classRecord, controlClass)) receiverClasses[index].release(control);
  }
}
