// The "CreatePane" hook of a built-in control class: its own handler of the Control event
// CreatePane, which the window loader and cloning raise to give the control its pane.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

using CreatePaneHook = int32_t (*)(RuntimeObject* control);
void AddCreatePaneHook(ClassRecord* classRecord, CreatePaneHook hook);
