// The four built-in binders. enablingBinder and stringBinder register themselves as data
// receivers of their source and keep the destination in step with it; actionBinder makes the
// destination an action receiver of the source; listBinder fills the destination from the
// source once. The last two keep nothing.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// enablingBinder and stringBinder: the source and the destination, each with a reference.
struct HoldingBinderObject {
  RuntimeObject header;
  RuntimeObject* source;
  RuntimeObject* destination;
};

#if defined(__i386__)
static_assert(sizeof(HoldingBinderObject) == 32);
#endif

void RegisterBinderClasses();

// Sets the destination's Enabled through controlEnabledSetter when it is a Control; any other
// destination is left alone.
void SetEnabledIfControl(RuntimeObject* destination, bool enabled);

extern "C" {
void enablingBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination);
void enablingBinderDataChanged(RuntimeObject* binder);
void stringBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination);
void stringBinderDataChanged(RuntimeObject* binder);
void actionBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination);
void listBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination);
}
