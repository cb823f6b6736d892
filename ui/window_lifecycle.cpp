#include "ui/window_lifecycle.h"

#include <vector>

#include "core/object_model.h"
#include "loader/main_loop.h"
#include "loader/startup.h"
#include "ui/runtime_view_window.h"
#include "ui/window_object.h"
#include "ui/window_registry.h"

namespace {

BOOL CALLBACK CollectLanguageWindow(HWND handle, LPARAM data) {
  if (RuntimeViewWindow* view = LanguageWindowOf(handle))
    reinterpret_cast<std::vector<RuntimeViewWindow*>*>(data)->push_back(view);
  return TRUE;
}

// The language windows in z-order from the front: the top-level ones, then the MDI client's.
std::vector<RuntimeViewWindow*> WindowsFrontToBack() {
  std::vector<RuntimeViewWindow*> windows;
  EnumWindows(CollectLanguageWindow, reinterpret_cast<LPARAM>(&windows));
  if (HWND client = MdiClientWindow())
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (RuntimeViewWindow* view = LanguageWindowOf(child)) windows.push_back(view);
  return windows;
}

}  // namespace

void SynchroniseWindows() {
  // A window's events may close others: walk a snapshot and skip the views that went.
  std::vector<RuntimeObject*> windows;
  for (RuntimeViewWindow* view = FirstLanguageWindow(); view; view = view->nextLanguageWindow) {
    RuntimeLockObject(view->window);
    windows.push_back(view->window);
  }
  for (RuntimeObject* window : windows) {
    if (RuntimeViewWindow* view = LanguageViewOf(window)) view->Synchronise();
    RuntimeUnlockObject(window);
  }
}

bool AnyLanguageWindow() { return FirstLanguageWindow() != nullptr; }

bool AskWindowsToClose() {
  for (RuntimeViewWindow* view = FirstLanguageWindow(); view; view = view->nextLanguageWindow)
    if ((RaiseObjectEvent(view->window, "CancelClose") & 0xFF) != 0) return false;
  return true;
}

void CloseAllWindows() {
  // Newest first, one after the other, until none is left (or one cannot go: a close already
  // under way further up the stack).
  RuntimeViewWindow* previous = nullptr;
  while (RuntimeViewWindow* view = FirstLanguageWindow()) {
    if (view == previous) break;
    previous = view;
    view->CloseWithoutAsking();
  }
}

extern "C" {

void RuntimeShowWindow(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  if (window) AsWindow(window)->visible = 1;
  if (view == nullptr) return;
  view->windowVisible = true;
  if (view->handle) ShowWindow(view->handle, SW_SHOW);
}

void RuntimeHideWindow(RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  if (window) AsWindow(window)->visible = 0;
  if (view == nullptr) return;
  view->windowVisible = false;
  if (view->handle) ShowWindow(view->handle, SW_HIDE);
}

void RuntimeShowModal(RuntimeObject* window) {
  if (window == nullptr || AsWindow(window)->view == nullptr) return;
  RuntimeLockObject(window);
  RuntimeShowWindow(window);
  // The main loop, one turn at a time, until the window is closed or hidden (or the
  // application quits).
  for (;;) {
    WindowView* view = AsWindow(window)->view;
    if (view == nullptr || !view->windowVisible || QuitFlag()) break;
    RunLoopIteration();
  }
  RuntimeUnlockObject(window);
}

void RuntimeCloseWindow(RuntimeObject* window) {
  if (RuntimeViewWindow* view = LanguageViewOf(window)) view->RequestClose();
}

int32_t getWindowCount() { return static_cast<int32_t>(WindowsFrontToBack().size()); }

RuntimeObject* getWindow(int32_t index) {
  std::vector<RuntimeViewWindow*> windows = WindowsFrontToBack();
  if (index < 0 || index >= static_cast<int32_t>(windows.size())) return nullptr;
  RuntimeObject* window = windows[static_cast<size_t>(index)]->window;
  RuntimeLockObject(window);
  return window;
}

}  // extern "C"
