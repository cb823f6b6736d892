// The engine's accessors for plug-in properties stored in the plug-in's data: one pair per kind
// of field, and for controls setters that redraw the control after storing the value.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

enum class PluginFieldKind { Integer, Boolean, String, Object, Single, Double };

struct DefaultAccessors {
  PluginFieldKind kind;
  void* getter;
  void* setter;
  uint32_t size;  // bytes of the field
};

// The field kind of a property type: String, Boolean, a class (an object reference), Single,
// Double, and the 32-bit integer for every other type (Integer, Color).
PluginFieldKind FieldKindOfType(const TypeDescriptor* type);
DefaultAccessors DefaultAccessorsFor(PluginFieldKind kind, bool redraws);

// Invalidates a control's pane; nothing for nil or a control without a pane.
void InvalidateControlPane(RuntimeObject* control);

extern "C" {
void intInvalidateSetter(RuntimeObject* control, int32_t offset, int32_t value);
void boolInvalidateSetter(RuntimeObject* control, int32_t offset, bool value);
void stringInvalidateSetter(RuntimeObject* control, int32_t offset, RuntimeString* value);
void objInvalidateSetter(RuntimeObject* control, int32_t offset, RuntimeObject* value);
}
