// The menu services application code calls: finding, cloning, closing and enabling items, and
// the accessors of Text and CommandKey.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

extern "C" {
RuntimeObject* RuntimeMenuReference(RuntimeString* name);
RuntimeObject* RuntimeMenuArrayReference(RuntimeString* name, int32_t index);
RuntimeObject* RuntimeCloneMenu(RuntimeString* name);
void RuntimeCloseMenuItem(RuntimeObject* item);
void RuntimeEnableMenu(RuntimeObject* item);
void enableMenuItems(RuntimeObject* object);
RuntimeString* menuItemTextGetter(RuntimeObject* item, int32_t parameter);
void menuItemTextSetter(RuntimeObject* item, int32_t parameter, RuntimeString* text);
void menuItemCommandKeySetter(RuntimeObject* item, int32_t parameter, RuntimeString* key);
}
