#include "controls/canvas_pane.h"

#include "controls/canvas.h"
#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"
#include "graphics/pane_graphics.h"
#include "graphics/picture.h"
#include "graphics/picture_services.h"
#include "loader/startup.h"
#include "ui/pane_painting.h"
#include "ui/pane_state.h"

namespace {

// What compiled code passes for an omitted argument: here, the picture's own size.
constexpr int32_t Omitted = -10000;

}  // namespace

CanvasPane::CanvasPane(Pane* parent, PortRect bounds)
    : ContainerPane({parent, bounds, "", "KW_Pane", 0, WS_EX_TRANSPARENT}) {}

CanvasPane::~CanvasPane() { ReleasePaneGraphics(&keptGraphics); }

void CanvasPane::PaintCanvas(DrawingPort* port) {
  RuntimeObject* canvas = control;
  if (canvas == nullptr) return;
  RuntimeLockObject(canvas);
  RuntimeObject* graphics = NewGraphicsObject(port);
  RuntimeObject* backdrop = reinterpret_cast<CanvasObject*>(canvas)->backdrop;
  if (PictureImageOf(backdrop))
    RuntimeGraphicsDrawPicture(graphics, backdrop, 0, 0, Omitted, Omitted, 0, 0, Omitted, Omitted);
  RaiseObjectEvent(canvas, "Paint", graphics);
  // A Graphics the handler kept draws nothing once painting is over.
  ReleasePaneGraphics(&graphics);
  RuntimeUnlockObject(canvas);
}

void CanvasPane::Paint(DrawingPort*) {
  if (IsShown()) PaintCanvas(NewPanePort(this));
}

// Drawn into another port (a window drawn into a picture): a port over the same device whose
// origin puts the canvas's top left where the canvas lies in the window.
void CanvasPane::DrawInto(DrawingPort* port) {
  if (port->device == nullptr) return;
  DrawingPort* own = NewDrawingPort(port->device);
  PortSetFont(own, textFont, textSize, textStyle);
  PortSetOrigin(own, port->originX + port->device->DeviceLeft() - bounds.left,
                port->originY + port->device->DeviceTop() - bounds.top);
  PaintCanvas(own);
}

void CanvasPane::RaisePointEvent(const char* name, int32_t x, int32_t y) {
  RuntimeObject* canvas = control;
  if (canvas == nullptr) return;
  RuntimeLockObject(canvas);
  RaiseObjectEvent(canvas, name, x - bounds.left, y - bounds.top);
  RuntimeUnlockObject(canvas);
}

// A disabled canvas takes no clicks. MouseDown answering true takes the capture: the drags and
// the release come here then.
bool CanvasPane::MouseDown(int32_t x, int32_t y, int32_t) {
  RuntimeObject* canvas = control;
  if (!enabled || canvas == nullptr) return false;
  PaneWatch watch;
  WatchPane(&watch, this);
  RuntimeLockObject(canvas);
  bool handled = (RaiseObjectEvent(canvas, "MouseDown", x - bounds.left, y - bounds.top) & 0xFF) != 0;
  RuntimeUnlockObject(canvas);
  // The handler may have closed the window, and the pane with it.
  if (handled && watch.pane) TakeCapture(this);
  UnwatchPane(&watch);
  return handled;
}

void CanvasPane::MouseDrag(int32_t x, int32_t y) { RaisePointEvent("MouseDrag", x, y); }

void CanvasPane::MouseUp(int32_t x, int32_t y) { RaisePointEvent("MouseUp", x, y); }
