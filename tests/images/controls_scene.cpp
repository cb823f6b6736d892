// The engine of the controls image test: kwrun with a scene class whose hooks let the
// application click and type into its controls through the test interface, pick a popup menu's
// row, read a button's check and look and a window's pixels, and save a screenshot.
#include <cstdint>

#include "core/class_registry.h"
#include "loader/startup.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/control_object.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

// The window of a control's pane (the outer one of a button).
HWND PaneWindow(RuntimeObject* control) {
  Pane* pane = control ? AsControl(control)->pane : nullptr;
  Pane* windowed = pane ? pane->WindowedPane() : nullptr;
  return windowed ? windowed->handle : nullptr;
}

// The native button inside a button control's outer pane.
HWND ButtonWindow(RuntimeObject* control) {
  Pane* pane = control ? AsControl(control)->pane : nullptr;
  return pane && pane->firstChild ? pane->firstChild->handle : nullptr;
}

HWND ViewWindow(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  return view ? view->handle : nullptr;
}

void ClickAt(HWND window, int32_t x, int32_t y) {
  POINT point = kwtesting::ScreenPoint(window, x, y);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
}

// A click at a point of the control, handled before the hook returns.
int32_t ClickControl(RuntimeObject*, RuntimeObject* control, int32_t x, int32_t y) {
  HWND window = PaneWindow(control);
  if (window == nullptr) return 0;
  ClickAt(window, x, y);
  return 1;
}

// A key pressed and released, handled before the hook returns.
int32_t PressKey(RuntimeObject*, int32_t key) {
  kwtesting::PressKey(key);
  kwtesting::PumpMessages();
  return 1;
}

// A click drops the popup menu's list, a second picks the row.
int32_t PickRow(RuntimeObject*, RuntimeObject* popup, int32_t row) {
  HWND combo = PaneWindow(popup);
  if (combo == nullptr) return 0;
  ClickAt(combo, 10, 8);
  POINT point;
  if (!kwtesting::ComboBoxRowPoint(combo, row, &point)) return 0;
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  return 1;
}

int32_t Checked(RuntimeObject*, RuntimeObject* control) {
  return static_cast<int32_t>(SendMessageA(ButtonWindow(control), BM_GETCHECK, 0, 0));
}

int32_t ShowsDefaultLook(RuntimeObject*, RuntimeObject* control) {
  return (GetWindowLongA(ButtonWindow(control), GWL_STYLE) & BS_TYPEMASK) == static_cast<LONG>(BS_DEFPUSHBUTTON);
}

// A pixel of a window's client area, 0x00RRGGBB, once the pending painting is done.
int32_t WindowPixel(RuntimeObject*, RuntimeObject* window, int32_t x, int32_t y) {
  kwtesting::PumpMessages();
  uint32_t pixel = 0;
  return kwtesting::ReadWindowPixel(ViewWindow(window), x, y, &pixel) ? static_cast<int32_t>(pixel) : -1;
}

// Saves the window as controls.png in the test's run folder.
int32_t SaveWindow(RuntimeObject*, RuntimeObject* window) {
  kwtesting::PumpMessages();
  return kwtesting::SaveWindowPng(ViewWindow(window), "controls.png");
}

void RegisterSceneClasses() {
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$ControlsScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(sceneClass, {{"Click", CodeAddress(ClickControl)},
                             {"Key", CodeAddress(PressKey)},
                             {"Pick", CodeAddress(PickRow)},
                             {"Checked", CodeAddress(Checked)},
                             {"DefaultLook", CodeAddress(ShowsDefaultLook)},
                             {"Pixel", CodeAddress(WindowPixel)},
                             {"Save", CodeAddress(SaveWindow)}});
}

// Installed before the process entry runs: the start-up registers the class after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClasses;
  return true;
}();

}  // namespace
