// The Graphics objects that windows and controls keep for their panes: created on the first
// request over a port for the pane, and kept until the window or control lets it go.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

class Pane;

// The Graphics object kept in *slot, created over a port for the pane the first time, returned
// with a new reference for the caller; nil when there is no pane.
RuntimeObject* KeptPaneGraphics(RuntimeObject** slot, Pane* pane);

// Lets the kept object go when its pane goes (the window closes, the control loses its pane):
// the port gives its context back and forgets the pane, so that references the application
// still holds draw nothing instead of reaching a pane that is gone.
void ReleasePaneGraphics(RuntimeObject** slot);

extern "C" {
RuntimeObject* windowGraphicsGetter(RuntimeObject* window, int32_t parameter);
}
