/*
 * Makes and ends binding parts: NewBindingPart finds the part class by name, creates an instance
 * and takes one reference on the control, which FinaliseBindingPart gives back. Part classes are
 * defined with their interfaces and this finaliser by default.
 */
#include "binding/binding_parts.h"

#include "binding/binding_classes.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

void FinaliseBindingPart(RuntimeObject* part, ClassRecord*) {
  RuntimeObject* control = AsBindingPart(part)->control;
  // The field is cleared before the unlock, so the part never points at a control whose reference
  // it has given back.
  AsBindingPart(part)->control = nullptr;
  RuntimeUnlockObject(control);
}

ClassRecord* DefineBindingPartClass(const char* name, uint32_t size, std::initializer_list<const char*> interfaceNames,
                                    ObjectHook finaliser) {
  ClassRecord* partClass = DefineBuiltInClass(name, nullptr, size, nullptr, finaliser);
  AddBindingInterfaces(partClass, interfaceNames);
  return partClass;
}

RuntimeObject* NewBindingPart(const char* className, RuntimeObject* control, int32_t which) {
  ClassRecord* partClass = FindClassByName(className);
  // No part is made without a registered class or a control, so every part holds a control.
  if (partClass == nullptr || control == nullptr) return nullptr;
  RuntimeObject* part = NewInstance(partClass);
  // This reference belongs to the part until its finaliser runs.
  RuntimeLockObject(control);
  AsBindingPart(part)->control = control;
  AsBindingPart(part)->which = which;
  return part;
}

bool PartNameIs(const RuntimeString* partName, const char* expected) { return StringEqualsFolded(partName, expected); }

void AddActionSourceMethods(ClassRecord* partClass, void* add, void* remove) {
  AddMethod(partClass, "addActionNotificationReceiver", add);
  AddMethod(partClass, "removeActionNotificationReceiver", remove);
}
