// The engine of the list box image test: kwrun with a scene class whose hooks click a list's
// cells and headings, double-click, press keys and type through the test interface, each time
// running the engine's loop until nothing waits (so that keys pass the keyboard pass and row
// changes are drawn), and save a screenshot. Clicks happen on a clock of their own, a second
// apart, so that only the double-click hook makes double clicks. Any control can be clicked too.
#include <cstdint>

#include "controls/list_box_pane.h"
#include "core/class_registry.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "loader/startup.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

uint32_t sceneClock = 100000;

HWND ViewWindow(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  return view ? view->handle : nullptr;
}

void RunEngineLoop() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
  // One more turn for the repaint the list defers.
  if (HWND window = GetActiveWindow()) {
    PostMessageA(window, WM_NULL, 0, 0);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
  }
}

// A cell's point in its window: x pixels from the column's left edge, or its middle for -1.
bool CellPoint(RuntimeObject* list, int32_t row, int32_t column, int32_t x, POINT* point) {
  ListBoxPane* pane = ListBoxPaneOf(list);
  if (pane == nullptr || column < 0 || column >= ColumnSlots) return false;
  PortRect rect = pane->RowRect(row);
  const int16_t* widths = AsListbox(list)->computedWidths;
  int32_t left = rect.left + ColumnLeft(widths, column);
  *point = {x >= 0 ? left + x : left + widths[column] / 2, (rect.top + rect.bottom) / 2};
  return true;
}

void ClickAt(HWND window, POINT point) {
  POINT screen = kwtesting::ScreenPoint(window, point.x, point.y);
  kwtesting::Click(screen.x, screen.y);
  RunEngineLoop();
}

int32_t ClickCell(RuntimeObject*, RuntimeObject* list, int32_t row, int32_t column, int32_t x) {
  POINT point;
  if (!CellPoint(list, row, column, x, &point)) return 0;
  kwtesting::FreezeTickCount(sceneClock += 1000);
  ClickAt(ViewWindow(AsControl(list)->window), point);
  return 1;
}

// Two clicks at one moment.
int32_t DoubleClickCell(RuntimeObject*, RuntimeObject* list, int32_t row, int32_t column) {
  POINT point;
  if (!CellPoint(list, row, column, -1, &point)) return 0;
  kwtesting::FreezeTickCount(sceneClock += 1000);
  ClickAt(ViewWindow(AsControl(list)->window), point);
  ClickAt(ViewWindow(AsControl(list)->window), point);
  return 1;
}

int32_t ClickHeading(RuntimeObject*, RuntimeObject* list, int32_t column) {
  ListBoxPane* pane = ListBoxPaneOf(list);
  HeadingButtonPane* button = pane ? pane->HeadingButton(column) : nullptr;
  if (button == nullptr) return 0;
  kwtesting::FreezeTickCount(sceneClock += 1000);
  ClickAt(ViewWindow(AsControl(list)->window),
          {(button->bounds.left + button->bounds.right) / 2, (button->bounds.top + button->bounds.bottom) / 2});
  return 1;
}

// A click at a point of any control's pane (x and y from its top left).
int32_t ClickControl(RuntimeObject*, RuntimeObject* control, int32_t x, int32_t y) {
  Pane* pane = control ? AsControl(control)->pane : nullptr;
  if (pane == nullptr) return 0;
  kwtesting::FreezeTickCount(sceneClock += 1000);
  ClickAt(ViewWindow(AsControl(control)->window), {pane->bounds.left + x, pane->bounds.top + y});
  return 1;
}

int32_t PressKey(RuntimeObject*, int32_t key) {
  kwtesting::PressKey(key);
  RunEngineLoop();
  return 1;
}

int32_t TypeText(RuntimeObject*, RuntimeString* text) {
  bool typed = kwtesting::TypeText(StringCText(text));
  RunEngineLoop();
  return typed;
}

// The colour of a row just inside its left end, clear of its text, 0x00RRGGBB.
int32_t RowPixel(RuntimeObject*, RuntimeObject* list, int32_t row) {
  RunEngineLoop();
  ListBoxPane* pane = ListBoxPaneOf(list);
  if (pane == nullptr) return -1;
  PortRect rect = pane->RowRect(row);
  uint32_t pixel = 0;
  HWND window = ViewWindow(AsControl(list)->window);
  return kwtesting::ReadWindowPixel(window, rect.left + 1, rect.top + 1, &pixel) ? static_cast<int32_t>(pixel) : -1;
}

int32_t SaveWindow(RuntimeObject*, RuntimeObject* window) {
  RunEngineLoop();
  return kwtesting::SaveWindowPng(ViewWindow(window), "listbox.png");
}

void RegisterSceneClasses() {
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$ListboxScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(sceneClass, {{"ClickCell", CodeAddress(ClickCell)},
                             {"DoubleClickCell", CodeAddress(DoubleClickCell)},
                             {"ClickHeading", CodeAddress(ClickHeading)},
                             {"Key", CodeAddress(PressKey)},
                             {"Type", CodeAddress(TypeText)},
                             {"RowPixel", CodeAddress(RowPixel)},
                             {"Save", CodeAddress(SaveWindow)},
                             {"ClickControl", CodeAddress(ClickControl)}});
}

// Installed before the process entry runs: the start-up registers the class after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClasses;
  return true;
}();

}  // namespace
