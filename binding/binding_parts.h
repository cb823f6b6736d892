// Binding parts: the named sub-objects that a control's getBoundPart gives. Each holds its
// control (one reference, given back by its finaliser) and one word telling what it stands for:
// a state (1 checked, 0 unchecked), an event (1 got focus, 0 lost focus) or an action (1 play,
// 2 stop).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "binding/receiver_list.h"
#include "core/runtime_layout.h"

struct BindingPartObject {
  RuntimeObject header;
  RuntimeObject* control;
  int32_t which;
};

#if defined(__i386__)
static_assert(sizeof(BindingPartObject) == 32);
#endif

inline BindingPartObject* AsBindingPart(RuntimeObject* object) { return reinterpret_cast<BindingPartObject*>(object); }

// Lets the part's control go: the finaliser of every part class, or the last step of its own.
void FinaliseBindingPart(RuntimeObject* part, ClassRecord* classRecord);

// A part class of the given size (at least BindingPartObject's) implementing the interfaces.
ClassRecord* DefineBindingPartClass(const char* name, uint32_t size, std::initializer_list<const char*> interfaceNames,
                                    ObjectHook finaliser = FinaliseBindingPart);

// A new part of the named class for the control, with one reference for the caller; nil when
// the class is not registered.
RuntimeObject* NewBindingPart(const char* className, RuntimeObject* control, int32_t which);

// Whether a part name equals the expected one, letter case aside.
bool PartNameIs(const RuntimeString* partName, const char* expected);

// An action source part ("Sys$CheckBoxAction" and its kind): its add and remove methods work on
// the control's receiver list for the part's word, which ListOf gives.
using ActionReceiversOf = ReceiverList* (*)(RuntimeObject* control, int32_t which);

template <ActionReceiversOf ListOf>
void AddPartActionReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part && AsBindingPart(part)->control)
    ReceiverListAdd(ListOf(AsBindingPart(part)->control, AsBindingPart(part)->which), receiver);
}

template <ActionReceiversOf ListOf>
void RemovePartActionReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part && AsBindingPart(part)->control)
    ReceiverListRemove(ListOf(AsBindingPart(part)->control, AsBindingPart(part)->which), receiver);
}

void AddActionSourceMethods(ClassRecord* partClass, void* add, void* remove);

template <ActionReceiversOf ListOf>
ClassRecord* DefineActionPartClass(const char* name) {
  ClassRecord* partClass = DefineBindingPartClass(name, sizeof(BindingPartObject), {"actionSource"});
  AddActionSourceMethods(partClass, reinterpret_cast<void*>(AddPartActionReceiver<ListOf>),
                         reinterpret_cast<void*>(RemovePartActionReceiver<ListOf>));
  return partClass;
}
