// The engine of the menu image tests: kwrun with one more built-in class, "Sys$MenuScene", whose
// hooks let the application choose menu items by their path of names through the test
// interface (with the keyboard) or by clicking them as a person would (leaving a screenshot of
// the open menus), open the menu bar, write a menu's native items to the trace and activate a
// document of the MDI frame.
#include <cstdint>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "loader/trace_log.h"
#include "platform/testing/testing.h"
#include "ui/window_object.h"
#include "ui/window_registry.h"
#include "ui/window_view.h"

namespace {

void Trace(const std::string& line) {
  RuntimeString* text = StringFromCString(line.c_str());
  lineTrace(text);
  StringRelease(text);
}

// The window that carries the bar: the MDI frame, else the carrying document window.
HWND Carrier() {
  if (HWND frame = MdiFrameWindow()) return frame;
  WindowView* view = MenuBarCarrier();
  return view ? view->handle : nullptr;
}

std::vector<std::string> Split(const char* path) {
  std::vector<std::string> names(1);
  for (const char* at = path; at && *at; at++) {
    if (*at == '/')
      names.emplace_back();
    else
      names.back() += *at;
  }
  return names;
}

std::string WithoutMarkers(const std::string& text) {
  std::string shown;
  for (char character : text)
    if (character != '&') shown += character;
  return shown;
}

// Chooses the item at the path ("File/Recent/Second"): the bar opens at once; with pump, the
// command it posts is handled before the hook returns, else by the main loop. The result is the
// test interface's answer: 0 chosen, 1 not found, 2 grey, 3 no menu bar.
int32_t Choose(RuntimeObject*, const char* path, int32_t pump) {
  auto choice = static_cast<int32_t>(kwtesting::ChooseMenuItem(Carrier(), Split(path)));
  if (pump) kwtesting::PumpMessages();
  return choice;
}

// The position of the item whose shown text is name, or -1.
int ItemNamed(HMENU menu, const std::string& name) {
  std::vector<kwtesting::MenuItemState> items = kwtesting::ListMenuItems(menu);
  for (size_t index = 0; index < items.size(); index++)
    if (!items[index].separator && WithoutMarkers(items[index].text) == name) return static_cast<int>(index);
  return -1;
}

POINT Centre(const RECT& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

// Clicks the bar entry of the path's first name, points at each submenu entry on the way (each
// opens its submenu), then, with the last item under the pointer, saves the screen as
// "menu.png" and clicks the item. The command it posts is handled before the hook returns.
// 1 when every name was found; otherwise the menus are closed with Esc and the answer is 0.
int32_t ClickThrough(RuntimeObject*, const char* path) {
  HWND carrier = Carrier();
  std::vector<std::string> names = Split(path);
  RECT entry;
  int first = ItemNamed(GetMenu(carrier), names[0]);
  if (names.size() < 2 || first < 0 || !kwtesting::MenuBarEntryRectangle(carrier, first, &entry)) return 0;
  size_t level = 1;
  bool found = true;
  bool pointed = false;
  kwtesting::SetIdleHandler([&] {
    kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
    if (!loop.running) return false;
    int item = found && loop.popups.size() >= level ? ItemNamed(loop.popups[level - 1].menu, names[level]) : -1;
    RECT area;
    if (item < 0 || !GetMenuItemRect(nullptr, loop.popups[level - 1].menu, static_cast<UINT>(item), &area)) {
      found = false;
      kwtesting::PressKey(VK_ESCAPE);
      return true;
    }
    POINT point = Centre(area);
    if (level + 1 < names.size()) {
      level++;
      kwtesting::MoveMouse(point.x, point.y);
    } else if (!pointed) {
      pointed = true;
      kwtesting::MoveMouse(point.x, point.y);
    } else {
      kwtesting::SaveScreenPng("menu.png");
      kwtesting::Click(point.x, point.y);
    }
    return true;
  });
  POINT point = Centre(entry);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  kwtesting::SetIdleHandler(nullptr);
  return found;
}

// Makes a document window the active child of the MDI frame.
int32_t ActivateDocument(RuntimeObject*, RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  if (view == nullptr || MdiClientWindow() == nullptr) return 0;
  SendMessageA(MdiClientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(view->handle), 0);
  return 1;
}

// Opens the bar without choosing anything.
int32_t OpenBar(RuntimeObject*) { return kwtesting::OpenMenuBar(Carrier()); }

// One line: the path, then the menu's native items as they stand.
int32_t ListMenu(RuntimeObject*, const char* path) {
  HMENU menu = GetMenu(Carrier());
  for (const std::string& name : Split(path)) {
    HMENU next = nullptr;
    for (const kwtesting::MenuItemState& item : kwtesting::ListMenuItems(menu))
      if (item.popup && WithoutMarkers(item.text) == name) next = item.popup;
    if (next == nullptr) return 0;
    menu = next;
  }
  std::string line = std::string(path) + ":";
  for (const kwtesting::MenuItemState& item : kwtesting::ListMenuItems(menu)) {
    line += " " + (item.separator ? std::string("-") : item.text);
    if (item.popup) line += " >";
    if (!item.enabled) line += " (grey)";
    if (item.checked) line += " (checked)";
  }
  Trace(line);
  return 1;
}

void RegisterSceneClass() {
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$MenuScene", nullptr, sizeof(RuntimeObject));
  const struct {
    const char* name;
    void* entry;
  } hooks[] = {{"Choose", CodeAddress(Choose)},
               {"Open", CodeAddress(OpenBar)},
               {"List", CodeAddress(ListMenu)},
               {"Activate", CodeAddress(ActivateDocument)},
               {"ClickThrough", CodeAddress(ClickThrough)}};
  uint32_t identifier = 1;
  for (const auto& hook : hooks) {
    RuntimeString* name = StringFromCString(hook.name);
    AddEventHandler(sceneClass, name, hook.entry, identifier++);
    StringRelease(name);
  }
}

// Installed before the process entry runs: the start-up registers the class after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClass;
  return true;
}();

}  // namespace
