/*
 * Keeps one Graphics object per pane slot and cuts it loose when the pane goes: release clears the
 * slot, retires the port if it is current, returns any borrowed context, forgets the device so
 * later draws do nothing, then drops the slot's reference.
 */
#include "graphics/pane_graphics.h"

#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"
#include "ui/pane_painting.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

RuntimeObject* KeptPaneGraphics(RuntimeObject** slot, Pane* pane) {
  if (pane == nullptr) return nullptr;
  // A new object's first reference stays in the slot; the lock below adds the caller's.
  if (*slot == nullptr) *slot = NewGraphicsObject(NewPanePort(pane));
  RuntimeLockObject(*slot);
  return *slot;
}

void ReleasePaneGraphics(RuntimeObject** slot) {
  RuntimeObject* graphics = *slot;
  if (graphics == nullptr) return;
  *slot = nullptr;
  if (DrawingPort* port = GraphicsPort(graphics)) {
    if (CurrentPort() == port) RetireCurrentPort();
    if (port->dc && port->device) port->device->ReturnDC(port->dc, port->dcToken);
    port->dc = nullptr;
    port->device = nullptr;
  }
  RuntimeUnlockObject(graphics);
}

extern "C" {

RuntimeObject* windowGraphicsGetter(RuntimeObject* window, int32_t) {
  return window ? KeptPaneGraphics(&AsWindow(window)->graphics, AsWindow(window)->view) : nullptr;
}

}  // extern "C"
