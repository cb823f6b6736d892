// Callback services over controls and their drawing: bounds, visibility, windows, invalidation,
// Graphics objects for a control's pane, and the colour behind a control.
#include <cstring>

#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"
#include "plugins/default_accessors.h"
#include "plugins/plugin_services.h"
#include "ui/control_object.h"
#include "ui/control_services.h"
#include "ui/pane_painting.h"
#include "ui/pane_state.h"
#include "ui/window_view.h"

namespace {

constexpr uint32_t White = 0xFFFFFF;

Pane* PaneOf(RuntimeObject* control) { return control ? AsControl(control)->pane : nullptr; }

// The device of a Graphics made for a plug-in: it draws on the control's pane while the pane
// lives, and on nothing once the pane has gone, however long the plug-in keeps the object.
class WatchedPaneDevice : public DrawingDevice {
 public:
  explicit WatchedPaneDevice(Pane* pane) { WatchPane(&watch_, pane); }
  ~WatchedPaneDevice() override { UnwatchPane(&watch_); }

  void BeginDeviceDrawing() override {
    if (watch_.pane) watch_.pane->BeginDeviceDrawing();
  }
  void EndDeviceDrawing() override {
    if (watch_.pane) watch_.pane->EndDeviceDrawing();
  }
  HDC BorrowDC(uint32_t* token) override { return watch_.pane ? watch_.pane->BorrowDC(token) : nullptr; }
  void ReturnDC(HDC dc, uint32_t token) override {
    if (watch_.pane) watch_.pane->ReturnDC(dc, token);
  }
  int16_t DeviceLeft() const override { return watch_.pane ? watch_.pane->DeviceLeft() : 0; }
  int16_t DeviceTop() const override { return watch_.pane ? watch_.pane->DeviceTop() : 0; }
  int32_t DeviceWidth() const override { return watch_.pane ? watch_.pane->DeviceWidth() : 0; }
  int32_t DeviceHeight() const override { return watch_.pane ? watch_.pane->DeviceHeight() : 0; }

 private:
  PaneWatch watch_ = {};
};

bool Encloses(const PortRect& outer, const PortRect& inner) {
  return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
         inner.right <= outer.right;
}

}  // namespace

extern "C" {

void GetControlBounds(RuntimeObject* control, int16_t* rectangle) {
  if (control == nullptr || rectangle == nullptr) return;
  const PortRect& bounds = AsControl(control)->bounds;
  const int16_t words[4] = {bounds.top, bounds.left, bounds.bottom, bounds.right};
  memcpy(rectangle, words, sizeof words);
}

bool GetControlVisible(RuntimeObject* control) { return controlVisibleGetter(control, 0); }

void SetControlVisible(RuntimeObject* control, bool visible) { ControlVisibleSetter(control, 0, visible); }

HWND GetControlHWND(RuntimeObject* control) {
  Pane* pane = PaneOf(control);
  if (pane == nullptr) return nullptr;
  if (pane->handle) return pane->handle;
  WindowView* view = AsControl(control)->view;
  return view ? view->handle : nullptr;
}

// Borrowed: the window holds the control, not the other way round.
RuntimeObject* getControlWindow(RuntimeObject* control) { return control ? AsControl(control)->window : nullptr; }

void TARNInvalidateControl(RuntimeObject* control) { InvalidateControlPane(control); }

// The rectangle is in the window coordinates GetControlBounds reports, and is kept to the pane.
void TARNInvalidateControlRect(RuntimeObject* control, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Pane* pane = PaneOf(control);
  if (pane == nullptr) return;
  PortRect rect = pane->bounds;
  auto clamp = [](int32_t value, int16_t low, int16_t high) {
    return static_cast<int16_t>(value < low ? low : value > high ? high : value);
  };
  rect = {clamp(top, rect.top, rect.bottom), clamp(left, rect.left, rect.right), clamp(bottom, rect.top, rect.bottom),
          clamp(right, rect.left, rect.right)};
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  MakeDrawingTarget(pane);
  InvalidateTopLevelRect(pane, rect);
}

RuntimeObject* TARNGetControlGraphics(RuntimeObject* control) {
  Pane* pane = PaneOf(control);
  if (pane == nullptr) return nullptr;
  DrawingPort* port = NewDrawingPort(new WatchedPaneDevice(pane), true);
  PortSetFont(port, pane->textFont, pane->textSize, pane->textStyle);
  return NewGraphicsObject(port);
}

HDC TARNGraphicsDC(RuntimeObject* graphics) {
  DrawingPort* port = GraphicsPort(graphics);
  return port ? PortDC(port) : nullptr;
}

void TARNSetSpecialBackground(RuntimeObject* control, uint32_t* colour) {
  if (control == nullptr || colour == nullptr) return;
  Pane* own = PaneOf(control);
  Pane* top = own ? own->TopLevel() : AsControl(control)->view;
  uint32_t found = White;
  bool answered = false;
  // The panes before the control's own, bottom first: a later answer lies on top of an earlier.
  for (Pane* pane = top ? top->firstChild : nullptr; pane && pane != own; pane = pane->nextSibling) {
    uint32_t answer;
    if (pane->visible && pane->enabled && Encloses(pane->bounds, AsControl(control)->bounds) &&
        pane->BackgroundColor(&answer)) {
      found = answer;
      answered = true;
    }
  }
  if (!answered && top) top->BackgroundColor(&found);
  *colour = found;
}

}  // extern "C"
