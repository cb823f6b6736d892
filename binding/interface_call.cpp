/*
 * Finds interface method code by name at each call: InterfaceNamed turns a name into an interface
 * class, InterfaceMethodNumber gives the method's position in that class, and InterfaceMethodCode
 * maps the object and the number to code. Any failing step yields null.
 */
#include "binding/interface_call.h"

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

ClassRecord* InterfaceNamed(const char* interfaceName) {
  if (interfaceName == nullptr) return nullptr;
  // The temporary string lives only for the lookup and is released before returning.
  RuntimeString* name = StringFromCString(interfaceName);
  ClassRecord* found = FindAnyClass(name);
  StringRelease(name);
  return found && found->isInterface ? found : nullptr;
}

bool ObjectImplements(const RuntimeObject* object, const ClassRecord* interfaceClass) {
  return object && interfaceClass && ClassImplements(object->classRecord, interfaceClass);
}

bool ObjectImplements(const RuntimeObject* object, const char* interfaceName) {
  return object && ObjectImplements(object, InterfaceNamed(interfaceName));
}

int32_t InterfaceMethodNumber(const ClassRecord* interfaceClass, const char* methodName) {
  if (interfaceClass == nullptr || methodName == nullptr) return 0;
  // Numbering starts at 1: for BooleanProvider, "SETBOOLEAN" returns 2 on the second node.
  int32_t number = 0;
  for (const MethodNode* method = interfaceClass->methods; method; method = method->next) {
    number++;
    if (StringEqualsFolded(method->name, methodName)) return number;
  }
  // 0 means no such method, and FindInterfaceMethod then returns null without asking for code.
  return 0;
}

void* FindInterfaceMethod(const RuntimeObject* object, const ClassRecord* interfaceClass, const char* methodName) {
  int32_t number = object ? InterfaceMethodNumber(interfaceClass, methodName) : 0;
  return number ? InterfaceMethodCode(object, interfaceClass, number) : nullptr;
}

void* FindInterfaceMethod(const RuntimeObject* object, const char* interfaceName, const char* methodName) {
  return object ? FindInterfaceMethod(object, InterfaceNamed(interfaceName), methodName) : nullptr;
}
