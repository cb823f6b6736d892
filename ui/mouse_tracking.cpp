#include "ui/mouse_tracking.h"

#include "ui/pane_state.h"
#include "ui/window_view.h"

namespace {

// The window the cursor is in, watched: a window that closes stops being it.
PaneWatch under = {nullptr, nullptr};
bool watching = false;

void SetWindowUnderMouse(WindowView* view) {
  if (!watching) {
    WatchPane(&under, view);
    watching = true;
  }
  under.pane = view;
}

bool InClientArea(HWND window, POINT client) {
  RECT area;
  GetClientRect(window, &area);
  return client.x >= area.left && client.x < area.right && client.y >= area.top && client.y < area.bottom;
}

}  // namespace

WindowView* WindowUnderMouse() { return static_cast<WindowView*>(under.pane); }

void TrackMouse(const MSG&) {
  POINT screen;
  if (!GetCursorPos(&screen)) return;
  if (Pane* capture = CapturePane()) {
    POINT client = screen;
    if (HWND window = capture->TopLevelWindow()) ScreenToClient(window, &client);
    WatchedPane watched(capture);
    capture->MouseDrag(client.x, client.y);
    // A window holding the capture gets no WM_SETCURSOR: the capture pane keeps its cursor
    // here while it drags.
    if (watched.Alive() && CapturePane() == capture) capture->SetCursorAt(client.x, client.y);
    return;
  }
  // The window under the point, climbed from the child windows of controls to their view.
  WindowView* view = ViewContainingWindow(WindowFromPoint(screen));
  POINT client = screen;
  bool inside = false;
  if (view) {
    ScreenToClient(view->handle, &client);
    inside = InClientArea(view->handle, client);
  }
  WatchedPane watched(view);
  // The cursor left the client area of the window it was in (for another window, the frame,
  // or the desktop): that window hears MouseExit before anything else happens.
  WindowView* previous = WindowUnderMouse();
  if (previous && (previous != view || !inside)) {
    SetWindowUnderMouse(nullptr);
    previous->MouseExit();
  }
  // MouseExit's handler may have closed the window the cursor is now over.
  if (!inside || !watched.Alive()) return;
  if (WindowUnderMouse() != view) {
    SetWindowUnderMouse(view);
    view->MouseEnter();
    if (!watched.Alive()) return;
  }
  view->MouseMove(client.x, client.y);
}
