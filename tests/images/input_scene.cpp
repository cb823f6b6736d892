// The engine of the input image test: kwrun with two more built-in classes. "Sys$FocusControl"
// is a control whose pane is a grey "KW_Pane" window that accepts the focus and writes to the
// trace when it gains it; "Sys$InputScene" has hooks through which the application queues mouse
// and key input for a window, asks a window to close, reads the current cursor and a window's
// pixels, and saves a screenshot.
#include <cstdint>
#include <string>

#include "core/class_registry.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "loader/startup.h"
#include "loader/trace_log.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/control_object.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

void Trace(const std::string& line) {
  RuntimeString* text = StringFromCString(line.c_str());
  lineTrace(text);
  StringRelease(text);
}

class FocusPane : public ContainerPane {
 public:
  FocusPane(Pane* parent, PortRect rect, std::string name)
      : ContainerPane({parent, rect, "", "KW_Pane", 0, 0}), name(std::move(name)) {}
  bool AcceptsFocus() override { return IsShown() && enabled; }
  void GainFocus() override { Trace(name + " gains the focus"); }
  void Paint(DrawingPort* port) override {
    PortSetForeColor(port, Color16FromLanguage(0x808080));
    PortFillRect(port, bounds);
  }
  std::string name;
};

int32_t CreateFocusPane(RuntimeObject* object) {
  ControlObject* control = AsControl(object);
  control->pane = new FocusPane(control->view, control->bounds, StringCText(control->name));
  return 0;
}

HWND HandleOf(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  return view ? view->handle : nullptr;
}

// Queues a move to a point of the window's client area.
int32_t Move(RuntimeObject*, RuntimeObject* window, int32_t x, int32_t y) {
  POINT point = kwtesting::ScreenPoint(HandleOf(window), x, y);
  kwtesting::MoveMouse(point.x, point.y);
  return 1;
}

// Queues a drag with the left button between two points of the window's client area, in two steps.
int32_t Drag(RuntimeObject*, RuntimeObject* window, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  POINT from = kwtesting::ScreenPoint(HandleOf(window), fromX, fromY);
  POINT to = kwtesting::ScreenPoint(HandleOf(window), toX, toY);
  kwtesting::Drag(from.x, from.y, to.x, to.y, kwtesting::NoModifier, 2);
  return 1;
}

// Queues a key press with modifiers (1 Shift, 2 Control).
int32_t Key(RuntimeObject*, int32_t virtualKey, int32_t modifiers) {
  kwtesting::PressKey(virtualKey, static_cast<unsigned>(modifiers));
  return 1;
}

// Queues the message of the window's close box.
int32_t Close(RuntimeObject*, RuntimeObject* window) { return PostMessageA(HandleOf(window), WM_CLOSE, 0, 0); }

// The IDC_ number of the cursor last set, 0 for another cursor.
int32_t Cursor(RuntimeObject*) {
  kwtesting::CursorDescription description;
  return kwtesting::DescribeCursor(kwtesting::CurrentCursor(), &description) ? description.standardId : 0;
}

int32_t Pixel(RuntimeObject*, RuntimeObject* window, int32_t x, int32_t y) {
  uint32_t pixel = 0;
  return kwtesting::ReadWindowPixel(HandleOf(window), x, y, &pixel) ? static_cast<int32_t>(pixel) : -1;
}

// Paints what waits for painting (the controls, behind the queued input), then saves the screen.
int32_t Save(RuntimeObject*) {
  kwtesting::PumpMessages();
  return kwtesting::SaveScreenPng("input.png");
}

void RegisterSceneClasses() {
  ClassRecord* focusControl =
      DefineBuiltInClass("Sys$FocusControl", FindClassByName("RectControl"), sizeof(ControlObject));
  AddSceneHooks(focusControl, {{"CreatePane", CodeAddress(CreateFocusPane)}});
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$InputScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(sceneClass, {{"Move", CodeAddress(Move)},
                             {"Drag", CodeAddress(Drag)},
                             {"Key", CodeAddress(Key)},
                             {"Close", CodeAddress(Close)},
                             {"Cursor", CodeAddress(Cursor)},
                             {"Pixel", CodeAddress(Pixel)},
                             {"Save", CodeAddress(Save)}});
}

// Installed before the process entry runs: the start-up registers the classes after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClasses;
  return true;
}();

}  // namespace
