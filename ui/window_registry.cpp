/*
 * Keeps the process-wide window state in plain file-scope globals, with no locking of any kind.
 * DefaultOwnerWindow reads the modal stack, the MDI frame and the view list in that order.
 */
#include "ui/window_registry.h"

#include <algorithm>
#include <vector>

#include "ui/window_frames.h"
#include "ui/window_view.h"

namespace {

std::vector<HWND> modalStack;  // bottom first
WindowView* menuBarCarrier;
MenuBarProvider menuBarProvider;
HWND mdiFrame;
HWND mdiClient;

}  // namespace

void PushModalWindow(HWND window) {
  if (window) modalStack.push_back(window);
}

// std::erase removes every matching entry, so a handle pushed twice goes with one call; an absent
// handle changes nothing.
void RemoveModalWindow(HWND window) { std::erase(modalStack, window); }

HWND TopModalWindow() { return modalStack.empty() ? nullptr : modalStack.back(); }

WindowView* MenuBarCarrier() { return menuBarCarrier; }

void SetMenuBarCarrier(WindowView* view) { menuBarCarrier = view; }

void SetMenuBarProvider(MenuBarProvider provider) { menuBarProvider = provider; }

HMENU ApplicationMenuBar() { return menuBarProvider ? menuBarProvider() : nullptr; }

HWND MdiFrameWindow() { return mdiFrame; }

HWND MdiClientWindow() { return mdiClient; }

void SetMdiWindows(HWND frame, HWND client) {
  mdiFrame = frame;
  mdiClient = client;
}

HWND DefaultOwnerWindow() {
  if (HWND modal = TopModalWindow()) return modal;
  if (mdiFrame) return mdiFrame;
  // FirstView starts at the newest view, so the newest document-kind view that has a handle is the
  // one chosen.
  for (WindowView* view = FirstView(); view; view = view->NextView())
    if (IsDocumentKind(view->kind) && view->handle) return view->handle;
  return nullptr;
}
