#include "controls/canvas.h"

#include "controls/canvas_pane.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/object_model.h"
#include "graphics/pane_graphics.h"
#include "ui/control_table.h"
#include "ui/window_classes.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

// Width or height given as this mean the canvas's own.
constexpr int32_t WholeCanvas = -10000;

CanvasObject* AsCanvas(RuntimeObject* object) { return reinterpret_cast<CanvasObject*>(object); }

CanvasPane* PaneOf(RuntimeObject* canvas) { return dynamic_cast<CanvasPane*>(AsCanvas(canvas)->control.pane); }

int32_t CreateCanvasPane(RuntimeObject* object) {
  ControlObject& control = AsCanvas(object)->control;
  control.pane = new CanvasPane(control.view, control.bounds);
  return 0;
}

void FinaliseCanvas(RuntimeObject* object, ClassRecord*) {
  CanvasObject* canvas = AsCanvas(object);
  for (RuntimeObject** held : {&canvas->backdrop, &canvas->graphics}) {
    RuntimeObject* released = *held;
    *held = nullptr;
    RuntimeUnlockObject(released);
  }
}

// Whether the control lies on the canvas, directly or on canvases that lie on it.
bool LiesOn(RuntimeObject* control, RuntimeObject* canvas) {
  for (RuntimeObject* container = AsControl(control)->container; container; container = AsControl(container)->container)
    if (container == canvas) return true;
  return false;
}

int16_t Coordinate(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

void RegisterCanvasClass() {
  if (FindClassByName("Canvas")) return;
  RegisterWindowClasses();
  ClassRecord* canvas =
      DefineBuiltInClass("Canvas", FindClassByName("RectControl"), sizeof(CanvasObject), nullptr, FinaliseCanvas);
  const auto* graphics = reinterpret_cast<const TypeDescriptor*>(FindClassByName("Graphics"));
  const auto* picture = reinterpret_cast<const TypeDescriptor*>(FindClassByName("Picture"));
  const PropertyRow properties[] = {
      {"Graphics", graphics, CodeAddress(canvasGraphicsGetter), nullptr, 0},
      {"Backdrop", picture, CodeAddress(objGetter), CodeAddress(canvasBackdropSetter),
       static_cast<uint32_t>(offsetof(CanvasObject, backdrop))},
  };
  AddProperties(canvas, properties);
  const char* const events[][3] = {
      {"Paint", "g As Graphics", ""},
      {"MouseDown", "X As Integer, Y As Integer", "Boolean"},
      {"MouseDrag", "X As Integer, Y As Integer", ""},
      {"MouseUp", "X As Integer, Y As Integer", ""},
  };
  AddEventDeclarations(canvas, events);
  AddCreatePaneHook(canvas, CreateCanvasPane);
}

extern "C" {

// The canvas keeps the object in its field, and the pane holds it too, to cut it off when the
// pane goes.
RuntimeObject* canvasGraphicsGetter(RuntimeObject* canvas, int32_t) {
  CanvasPane* pane = canvas ? PaneOf(canvas) : nullptr;
  if (pane == nullptr) return nullptr;
  RuntimeObject* graphics = KeptPaneGraphics(&pane->keptGraphics, pane);
  RuntimeObject*& cached = AsCanvas(canvas)->graphics;
  if (cached != graphics) {
    RuntimeLockObject(graphics);
    RuntimeUnlockObject(cached);
    cached = graphics;
  }
  return graphics;
}

void canvasBackdropSetter(RuntimeObject* canvas, int32_t, RuntimeObject* picture) {
  if (canvas == nullptr) return;
  objSetter(canvas, static_cast<int32_t>(offsetof(CanvasObject, backdrop)), picture);
  if (Pane* pane = AsCanvas(canvas)->control.pane) pane->Invalidate();
}

// The pixels of a rectangle of the canvas move by (dx, dy) and what they uncover is painted
// again; the controls lying on the canvas move with them, without a repaint of their own (their
// pixels moved along).
void canvasScroll(RuntimeObject* canvas, int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (canvas == nullptr || (dx == 0 && dy == 0)) return;
  Pane* pane = AsCanvas(canvas)->control.pane;
  if (pane == nullptr || pane->handle == nullptr) return;
  // An omitted left or top is the canvas's own.
  if (x == WholeCanvas) x = 0;
  if (y == WholeCanvas) y = 0;
  if (width == WholeCanvas) width = pane->width;
  if (height == WholeCanvas) height = pane->height;
  RECT area = {x, y, x + width, y + height};
  ScrollWindow(pane->handle, dx, dy, &area, &area);
  RuntimeObject* window = AsControl(canvas)->window;
  const ControlTable* table = window ? AsWindow(window)->controlTable : nullptr;
  for (int32_t index = 0; RuntimeObject* other = ControlTableAt(table, index); index++) {
    if (!IsControlObject(other) || AsControl(other)->pane == nullptr || !LiesOn(other, canvas)) continue;
    ControlObject* control = AsControl(other);
    PortRect& bounds = control->bounds;
    bounds = {Coordinate(bounds.top + dy), Coordinate(bounds.left + dx), Coordinate(bounds.bottom + dy),
              Coordinate(bounds.right + dx)};
    control->pane->SetBounds(bounds, false);
  }
}

}  // extern "C"
