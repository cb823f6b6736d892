// The engine of the menu image tests: kwrun with one more built-in class, "Sys$MenuScene", whose
// hooks let the application choose menu items by their path of names through the test
// interface, open the menu bar, write a menu's native items to the trace and activate a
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
               {"Activate", CodeAddress(ActivateDocument)}};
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
