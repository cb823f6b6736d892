// Plug-in controls: classes derived from RectControl that a plug-in describes with a control
// record. Each instance carries its class node and the plug-in's private data after the control
// fields; each one placed in a window gets a plug-in pane through its class's "CreatePane".
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/plugin_registry.h"
#include "ui/control_object.h"

// The fields of a plug-in control instance; the private data follows (zero when made).
struct PluginControlObject {
  ControlObject control;
  PluginControlNode* classNode;
};

// Where a control's private data starts; also written into word 15 of its record.
constexpr uint32_t PluginControlDataBase = sizeof(PluginControlObject);

#if defined(__i386__)
static_assert(offsetof(PluginControlObject, classNode) == 88);
static_assert(PluginControlDataBase == 92);
#endif

inline PluginControlObject* AsPluginControl(RuntimeObject* object) {
  return reinterpret_cast<PluginControlObject*>(object);
}
inline uint8_t* PluginControlData(RuntimeObject* object) {
  return reinterpret_cast<uint8_t*>(object) + PluginControlDataBase;
}

// The control node of an instance of a plug-in control class (or of a class derived from one),
// or null for any other object.
PluginControlNode* PluginControlOf(RuntimeObject* object);

// The value of a constant of a control class (version-4 records), or null when it has none of
// that name (case-folded).
void* PluginControlConstant(const PluginControlNode* control, const char* name);
