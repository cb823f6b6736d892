// The engine of the scroller image test: kwrun with one more built-in class,
// "Sys$ScrollerScene", whose hooks let the application click the parts of scroll bars, drag their
// thumbs, click tabs and points of controls, ask whether a control is shown, read a pixel of a
// window and save a screenshot. Each input hook runs the message loop until the input is used.
#include <cstdint>

#include "core/class_registry.h"
#include "loader/startup.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/control_object.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

HWND ControlWindow(RuntimeObject* control) {
  Pane* pane = control ? AsControl(control)->pane : nullptr;
  return pane ? pane->handle : nullptr;
}

HWND WindowOf(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  return view ? view->handle : nullptr;
}

POINT Centre(const RECT& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

// Part: 0 line up, 1 page up, 2 thumb, 3 page down, 4 line down.
int32_t ClickPart(RuntimeObject*, RuntimeObject* control, int32_t part) {
  RECT area;
  if (!kwtesting::ScrollBarPartRectangle(ControlWindow(control), static_cast<kwtesting::ScrollBarPart>(part), &area))
    return 0;
  POINT point = Centre(area);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  return 1;
}

// Drags the thumb along the bar by a number of pixels, in four steps.
int32_t DragThumb(RuntimeObject*, RuntimeObject* control, int32_t pixels) {
  HWND bar = ControlWindow(control);
  RECT thumb;
  if (!kwtesting::ScrollBarPartRectangle(bar, kwtesting::ScrollBarPart::Thumb, &thumb)) return 0;
  POINT from = Centre(thumb);
  bool vertical = (GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) != 0;
  kwtesting::Drag(from.x, from.y, from.x + (vertical ? 0 : pixels), from.y + (vertical ? pixels : 0));
  kwtesting::PumpMessages();
  return 1;
}

int32_t ClickTab(RuntimeObject*, RuntimeObject* control, int32_t index) {
  RECT tab;
  if (!kwtesting::TabRectangle(ControlWindow(control), index, &tab)) return 0;
  POINT point = Centre(tab);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  return 1;
}

// Clicks a point relative to a control's top left.
int32_t ClickControl(RuntimeObject*, RuntimeObject* control, int32_t x, int32_t y) {
  if (control == nullptr || AsControl(control)->view == nullptr) return 0;
  const PortRect& bounds = AsControl(control)->bounds;
  POINT point = kwtesting::ScreenPoint(AsControl(control)->view->handle, bounds.left + x, bounds.top + y);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  return 1;
}

int32_t Shown(RuntimeObject*, RuntimeObject* control) {
  HWND handle = ControlWindow(control);
  return handle && IsWindowVisible(handle);
}

// A pixel of a window's client area, 0x00RRGGBB.
int32_t WindowPixel(RuntimeObject*, RuntimeObject* window, int32_t x, int32_t y) {
  kwtesting::PumpMessages();
  uint32_t pixel = 0;
  return kwtesting::ReadWindowPixel(WindowOf(window), x, y, &pixel) ? static_cast<int32_t>(pixel) : -1;
}

int32_t SaveWindow(RuntimeObject*, RuntimeObject* window) {
  kwtesting::PumpMessages();
  return kwtesting::SaveWindowPng(WindowOf(window), "scrollers.png");
}

void RegisterSceneClass() {
  ClassRecord* scene = DefineBuiltInClass("Sys$ScrollerScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(scene, {{"ClickPart", CodeAddress(ClickPart)},
                        {"DragThumb", CodeAddress(DragThumb)},
                        {"ClickTab", CodeAddress(ClickTab)},
                        {"ClickControl", CodeAddress(ClickControl)},
                        {"Shown", CodeAddress(Shown)},
                        {"Pixel", CodeAddress(WindowPixel)},
                        {"Save", CodeAddress(SaveWindow)}});
}

// Installed before the process entry runs: the start-up registers the class after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClass;
  return true;
}();

}  // namespace
