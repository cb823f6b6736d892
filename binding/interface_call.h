// Calling an interface method by name: the object must list the interface somewhere in its class
// chain, the method is numbered by its position in the interface's declaration (names compared
// case-folded), and its code is the entry at that number in the interface table of the first
// class of the chain that lists the interface. Nothing is cached: every call looks it up again.
#pragma once

#include "core/runtime_layout.h"

// The built-in or plug-in interface class of that name, or null (also for a class that is no
// interface).
ClassRecord* InterfaceNamed(const char* interfaceName);

// Whether a class of the object's chain lists the interface; false for nil.
bool ObjectImplements(const RuntimeObject* object, const ClassRecord* interfaceClass);
bool ObjectImplements(const RuntimeObject* object, const char* interfaceName);

// The 1-based number of the first method of the interface whose name is methodName, or 0.
int32_t InterfaceMethodNumber(const ClassRecord* interfaceClass, const char* methodName);

// The object's code for the interface method, or null: the object does not implement the
// interface, the interface has no such method, or the object's table lacks it.
void* FindInterfaceMethod(const RuntimeObject* object, const ClassRecord* interfaceClass, const char* methodName);
void* FindInterfaceMethod(const RuntimeObject* object, const char* interfaceName, const char* methodName);

// The same entry typed as the caller calls it; the object is always the first argument. For
// example InterfaceEntry<RuntimeString*(RuntimeObject*)>(source, "StringProvider", "getString").
template <typename Signature>
Signature* InterfaceEntry(const RuntimeObject* object, const char* interfaceName, const char* methodName) {
  return reinterpret_cast<Signature*>(FindInterfaceMethod(object, interfaceName, methodName));
}
