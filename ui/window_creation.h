// Creating a language window from its description block: the window object and its
// properties, the view and its native window, the controls with their panes, the bindings, and
// the Open events.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// What the subsystems built on windows add to a window's creation. Every hook may be null; the
// step then does nothing.
struct WindowCreationHooks {
  // A binding record, its controls and part objects resolved: binds them through a new object
  // of the binder class.
  void (*bind)(int32_t binderClassIndex, RuntimeObject* source, RuntimeObject* target);
  // A control's part for binding ("getBoundPart"), with a reference, or nil.
  RuntimeObject* (*boundPart)(RuntimeObject* control, RuntimeString* partName);
  // Shows the controls of a tab panel's current tab and hides the others; false for a control
  // that is not a tab panel.
  bool (*applyCurrentTab)(RuntimeObject* control);
  // Tells a backdrop picture's image that it is about to be shown.
  void (*backdropShown)(RuntimeObject* picture);
  // A control leaves its closing window: it lets its binding receivers go.
  void (*releaseBindings)(RuntimeObject* control);
};
WindowCreationHooks& TheWindowCreationHooks();

// A new control object joins its window: the window owns it, and a Control gets the window and
// its view, no pane yet and no under-the-mouse mark.
void PlaceControlInWindow(RuntimeObject* control, RuntimeObject* window);
// Raises a Control's CreatePane; the pane made gets the control's tab-panel index, starts hidden
// or disabled as the control says, and knows its control.
void CreateControlPane(RuntimeObject* control);

extern "C" {
// The window, or nil when the block names no window class or the window closed while opening.
RuntimeObject* RuntimeCreateWindow(const uint8_t* block, RuntimeObject** instanceVariable);
}
