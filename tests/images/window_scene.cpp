// The engine of the window image test: kwrun with two more built-in classes. "Sys$ColourControl"
// is a control whose CreatePane makes a pane filled with a colour given by its TabPanelIndex;
// "Sys$WindowScene" has hooks through which the application lists the windows in the trace,
// saves a screenshot, reads pixels, clicks a window and asks a window or the MDI frame to close.
#include <cstdint>
#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "loader/startup.h"
#include "loader/trace_log.h"
#include "platform/testing/testing.h"
#include "ui/control_object.h"
#include "ui/window_object.h"
#include "ui/window_registry.h"
#include "ui/window_view.h"

namespace {

class ColourPane : public ContainerPane {
 public:
  ColourPane(Pane* parent, PortRect rect, uint32_t colour)
      : ContainerPane({parent, rect, "", "KW_Pane", 0, 0}), colour(colour) {}
  void Paint(DrawingPort* port) override {
    PortSetForeColor(port, Color16FromLanguage(colour));
    PortFillRect(port, bounds);
  }
  uint32_t colour;
};

int32_t CreateColourPane(RuntimeObject* object) {
  ControlObject* control = AsControl(object);
  static const uint32_t colours[] = {0xFF0000, 0x00A000, 0x0000FF};
  uint32_t colour = colours[static_cast<uint32_t>(control->tabPanelIndex) % 3];
  control->pane = new ColourPane(control->view, control->bounds, colour);
  return 0;
}

void Trace(const std::string& line) {
  RuntimeString* text = StringFromCString(line.c_str());
  lineTrace(text);
  StringRelease(text);
}

std::string TextOf(HWND window) {
  char text[64] = {};
  if (window) GetWindowTextA(window, text, sizeof text);
  return text;
}

HWND HandleOf(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  return view ? view->handle : nullptr;
}

// One line per window, front to back, children after their parent.
int32_t TraceTree(RuntimeObject*) {
  kwtesting::PumpMessages();
  for (const kwtesting::WindowDescription& window : kwtesting::ListWindows()) {
    if (window.messageOnly) continue;
    RECT client = window.clientRect;
    std::string line = window.className + " \"" + window.text + "\"" + (window.visible ? " shown" : " hidden");
    if (window.owner) line += " owner \"" + TextOf(window.owner) + "\"";
    if (window.parent) line += " in \"" + TextOf(window.parent) + "\"";
    line += " client " + std::to_string(client.left) + "," + std::to_string(client.top) + " " +
            std::to_string(client.right - client.left) + "x" + std::to_string(client.bottom - client.top);
    if (window.active) line += " active";
    Trace(line);
  }
  return 1;
}

int32_t SaveScreen(RuntimeObject*) {
  kwtesting::PumpMessages();
  return kwtesting::SaveScreenPng("windows.png");
}

// A pixel of a window's client area, 0x00RRGGBB.
int32_t WindowPixel(RuntimeObject*, RuntimeObject* window, int32_t x, int32_t y) {
  uint32_t pixel = 0;
  return kwtesting::ReadWindowPixel(HandleOf(window), x, y, &pixel) ? static_cast<int32_t>(pixel) : -1;
}

// Queues a click at (10, 10) of the window's client area.
int32_t ClickWindow(RuntimeObject*, RuntimeObject* window) {
  POINT point = kwtesting::ScreenPoint(HandleOf(window), 10, 10);
  kwtesting::Click(point.x, point.y);
  return 1;
}

// Queues the message of the window's close box.
int32_t PostClose(RuntimeObject*, RuntimeObject* window) { return PostMessageA(HandleOf(window), WM_CLOSE, 0, 0); }

int32_t BeepCount(RuntimeObject*) { return static_cast<int32_t>(kwtesting::BeepsSounded().size()); }

// Queues the message of the MDI frame's close box.
int32_t PostFrameClose(RuntimeObject*) { return PostMessageA(MdiFrameWindow(), WM_CLOSE, 0, 0); }

void RegisterSceneClasses() {
  ClassRecord* colourControl =
      DefineBuiltInClass("Sys$ColourControl", FindClassByName("RectControl"), sizeof(ControlObject));
  RuntimeString* createPane = StringFromCString("CreatePane");
  AddEventHandler(colourControl, createPane, CodeAddress(CreateColourPane), 0);
  StringRelease(createPane);

  ClassRecord* sceneClass = DefineBuiltInClass("Sys$WindowScene", nullptr, sizeof(RuntimeObject));
  const struct {
    const char* name;
    void* entry;
  } hooks[] = {{"Tree", CodeAddress(TraceTree)},      {"Save", CodeAddress(SaveScreen)},
               {"Pixel", CodeAddress(WindowPixel)},   {"Click", CodeAddress(ClickWindow)},
               {"PostClose", CodeAddress(PostClose)}, {"Beeps", CodeAddress(BeepCount)},
               {"Frame", CodeAddress(PostFrameClose)}};
  uint32_t identifier = 1;
  for (const auto& hook : hooks) {
    RuntimeString* name = StringFromCString(hook.name);
    AddEventHandler(sceneClass, name, hook.entry, identifier++);
    StringRelease(name);
  }
}

// Installed before the process entry runs: the start-up registers the classes after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClasses;
  return true;
}();

}  // namespace
