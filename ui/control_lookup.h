// Finding a window's controls by name, and cloning a new member of a control set at run time.
// Names compare without regard to letter case.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

extern "C" {
// The control registered under name, without a reference of the caller's; nil when the window
// has no table or no such control.
RuntimeObject* RuntimeControlFetch(RuntimeObject* window, RuntimeString* name);
// The same with a reference added.
RuntimeObject* RuntimeControlReference(RuntimeObject* window, RuntimeString* name);
// The member registered under name + "$" + index, with a reference added; nil when absent.
RuntimeObject* RuntimeControlArrayItemReference(RuntimeObject* window, RuntimeString* name, int32_t index);
// A new member of the control set called name, made like its first member and opened, with a
// reference added; nil when the window has no such control set (or is closed).
RuntimeObject* RuntimeCloneControlReference(RuntimeObject* window, RuntimeString* name);
}
