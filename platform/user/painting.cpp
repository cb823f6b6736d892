/*
 * Tracks what each window must repaint: an update region in client coordinates, a pending
 * background erase and a dirty frame. InvalidateClient grows the region and carries it into the
 * children that the area covers. FindWindowToPaint and PaintTreeNow walk the window trees looking
 * for windows that need painting. DeliverPaint sends WM_PAINT, and BeginPaint takes the region,
 * sends WM_NCPAINT and WM_ERASEBKGND as they fall due, and opens a DC clipped to that region.
 * Every DC draws on its top-level window's surface and is closed through EndPaint or ReleaseDC.
 */
#include "platform/user/painting.h"

#include <cstring>

#include "platform/display/window_drawing.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_placement.h"
#include "platform/user/window_surfaces.h"

namespace kwplatform {

namespace {

// A destroyed or hidden window never needs paint, whatever its region holds.
bool NeedsPaint(const Window& window) {
  return window.stage == WindowStage::Alive && (!window.updateRegion.IsEmpty() || window.frameDirty) &&
         IsVisible(window);
}

// A borderless window has all four insets at zero, so it gets no WM_NCPAINT.
bool HasFrame(const Window& window) {
  RECT insets = NonClientInsets(window);
  return insets.left != 0 || insets.top != 0 || insets.right != 0 || insets.bottom != 0;
}

// A parent is tried before its children, and children are walked from the back of their list (the
// bottom of the z-order, since new and raised windows go to the front), so lower windows come
// first; a hidden window skips its whole subtree.
HWND FindInTree(HWND handle, const std::function<bool(HWND)>& accepts) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  if (!window || !IsVisible(*window)) return nullptr;
  if (NeedsPaint(*window) && accepts(handle)) return handle;
  std::vector<HWND> children = ChildrenOf(handle);
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (HWND found = FindInTree(*child, accepts)) return found;
  return nullptr;
}

// Paints a window and then its children at once, as the queue would.
void PaintTreeNow(HWND handle) {
  // Only windows of the calling thread are painted, in the same order as FindInTree.
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window || !IsVisible(*window)) return;
  if (NeedsPaint(*window)) DeliverPaint(window);
  std::vector<HWND> children = ChildrenOf(handle);
  for (auto child = children.rbegin(); child != children.rend(); ++child) PaintTreeNow(*child);
}

// Every window of a tree draws on its top-level window's surface, so origin is the window's or
// client's offset inside that top-level window; within is moved by it, e.g. {0,0,10,10} at origin
// (5,20) becomes {5,20,15,30}.
HDC OpenDC(const std::shared_ptr<Window>& window, bool wholeWindow, const Region* within) {
  std::shared_ptr<Window> top = TopLevelOf(window->handle);
  if (!top) return nullptr;
  POINT origin = wholeWindow ? WindowOriginInTopLevel(*window) : ClientOriginInTopLevel(*window);
  Region clip = VisibleRegion(*window, wholeWindow);
  if (within != nullptr) {
    Region limit = *within;
    limit.Offset(origin.x, origin.y);
    clip.IntersectWith(limit);
  }
  std::shared_ptr<Surface> surface = SurfaceOf(*top);
  // A window larger than its surface draws only on the surface.
  clip.IntersectWith(RECT{0, 0, surface->width, surface->height});
  HDC dc = OpenWindowDC(window->handle, surface, origin, clip);
  NoteOpenDrawing(dc, top->handle, clip);
  return dc;
}

}  // namespace

// rectangle is in client coordinates (null means the whole client) and is clipped to the client.
// Unless WS_CLIPCHILDREN is set, the area also invalidates every visible child it overlaps.
void InvalidateClient(const std::shared_ptr<Window>& window, const RECT* rectangle, bool erase) {
  if (window->stage == WindowStage::Destroyed || !IsVisible(*window)) return;
  RECT client = ClientRectangle(*window);
  RECT area = rectangle ? IntersectRectangles(*rectangle, client) : client;
  if (RectangleIsEmpty(area)) return;
  window->updateRegion.Add(area);
  if (erase) window->erasePending = true;
  if (window->style & WS_CLIPCHILDREN) return;
  for (HWND handle : ChildrenOf(window->handle)) {
    std::shared_ptr<Window> child = LookUpWindow(handle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    // The rectangle in the child's window coordinates, then in its client coordinates.
    RECT overlap = IntersectRectangles(OffsetRectangle(area, -child->rectangle.left, -child->rectangle.top),
                                       RECT{0, 0, WindowWidth(*child), WindowHeight(*child)});
    // Example: area {0,0,100,100} and a 50 x 50 child at (40,30) give overlap {0,0,60,70} ∩
    // {0,0,50,50} = {0,0,50,50}; with 2-pixel insets this spills past the client {2,2,48,48}, so
    // the frame is dirtied.
    if (RectangleIsEmpty(overlap)) continue;
    RECT insets = NonClientInsets(*child);
    RECT clientInWindow = OffsetRectangle(ClientRectangle(*child), insets.left, insets.top);
    // Over the child's frame: the frame repaints too.
    RECT overClient = IntersectRectangles(overlap, clientInWindow);
    // A byte comparison suffices: any part of the overlap outside the client makes the two differ.
    if (memcmp(&overClient, &overlap, sizeof overlap) != 0) child->frameDirty = true;
    RECT inClient = OffsetRectangle(overlap, -insets.left, -insets.top);
    InvalidateClient(child, &inClient, erase);
  }
}

// The window's rectangle is taken as lying in its parent's client coordinates; it is invalidated
// there with an erase.
void InvalidateUnder(const Window& window) {
  if (window.parent == nullptr) return;
  std::shared_ptr<Window> parent = LookUpWindow(window.parent);
  if (parent) InvalidateClient(parent, &window.rectangle, true);
}

void RedrawFrame(const std::shared_ptr<Window>& window) {
  // Cleared even when no WM_NCPAINT follows, so a frameless or hidden window doesn't keep
  // NeedsPaint true.
  window->frameDirty = false;
  if (window->stage == WindowStage::Alive && IsVisible(*window) && HasFrame(*window))
    SendToWindow(window, WM_NCPAINT, 1, 0);
}

// Top-level windows are tried in z-order, top first, and only those of queue; the first hit in any
// tree wins.
HWND FindWindowToPaint(const MessageQueue* queue, const std::function<bool(HWND)>& accepts) {
  for (HWND top : TopLevelWindows()) {
    std::shared_ptr<Window> window = LookUpWindow(top);
    if (!window || window->queue.get() != queue) continue;
    if (HWND found = FindInTree(top, accepts)) return found;
  }
  return nullptr;
}

LRESULT DeliverPaint(const std::shared_ptr<Window>& window) {
  // paintsBegun counts BeginPaint calls. If the procedure never called it, the window is validated
  // here; otherwise NeedsPaint would stay true and the same window would be picked again.
  unsigned paintsBefore = window->paintsBegun;
  LRESULT result = SendToWindow(window, WM_PAINT, 0, 0);
  if (window->paintsBegun == paintsBefore && window->stage == WindowStage::Alive) Validate(*window);
  return result;
}

void Validate(Window& window) {
  window.updateRegion.Clear();
  window.erasePending = false;
  window.frameDirty = false;
}

}  // namespace kwplatform

using kwplatform::LookUpOwnWindow;
using kwplatform::LookUpWindow;
using kwplatform::Window;

extern "C" {

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rectangle, BOOL erase) {
  // Returns TRUE even when the calling thread has no windows; another thread's handle gets FALSE.
  if (handle == nullptr) {
    // No window: every window of the calling thread.
    for (HWND top : kwplatform::TopLevelWindows())
      if (std::shared_ptr<Window> window = LookUpOwnWindow(top)) kwplatform::InvalidateClient(window, nullptr, erase);
    return TRUE;
  }
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window) return FALSE;
  kwplatform::InvalidateClient(window, rectangle, erase != FALSE);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND handle, const RECT* rectangle) {
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window) return FALSE;
  if (rectangle == nullptr) {
    kwplatform::Validate(*window);
  } else {
    // Only the region shrinks; a dirty frame stays dirty.
    window->updateRegion.Subtract(*rectangle);
    if (window->updateRegion.IsEmpty()) window->erasePending = false;
  }
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rectangle, BOOL erase) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  if (!window) return FALSE;
  // The bounds are written even when the region is empty, and the answer is then FALSE.
  if (rectangle != nullptr) *rectangle = window->updateRegion.Bounds();
  if (window->updateRegion.IsEmpty()) return FALSE;
  // Asked to, a pending erase happens now, inside the update region, which stays pending.
  if (erase && window->erasePending && window->queue->OwnedByCurrentThread()) {
    // Cleared before sending, so a call made while handling WM_ERASEBKGND doesn't erase again.
    window->erasePending = false;
    if (HDC dc = kwplatform::OpenDC(window, false, &window->updateRegion)) {
      kwplatform::SendToWindow(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      kwplatform::CloseWindowDC(dc);
    }
  }
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND handle) {
  if (!LookUpOwnWindow(handle)) return FALSE;
  kwplatform::PaintTreeNow(handle);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window || paint == nullptr || window->stage == kwplatform::WindowStage::Destroyed) return nullptr;
  // Counted first, so DeliverPaint sees that BeginPaint was called even if no DC is opened.
  window->paintsBegun++;
  if (window->frameDirty) kwplatform::RedrawFrame(window);
  // The update region is taken and validated; the DC draws only inside it.
  kwplatform::Region region = window->updateRegion;
  bool erase = window->erasePending;
  window->updateRegion.Clear();
  window->erasePending = false;
  HDC dc = kwplatform::OpenDC(window, false, &region);
  if (dc == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  // rcPaint is the region's bounding box; drawing is still clipped to the region itself.
  paint->rcPaint = region.Bounds();
  // fErase asks the caller to erase: WM_ERASEBKGND was due and left it undone.
  if (erase) paint->fErase = kwplatform::SendToWindow(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  // A DC opened for a different window is refused.
  if (paint == nullptr || paint->hdc == nullptr || kwplatform::WindowOfDC(paint->hdc) != handle) return FALSE;
  kwplatform::EndDrawing(paint->hdc);
  return kwplatform::CloseWindowDC(paint->hdc) ? TRUE : FALSE;
}

HDC WINAPI GetDC(HWND handle) {
  if (handle == nullptr) {
    std::shared_ptr<kwplatform::Surface> screen = kwplatform::ComposeScreen();
    return kwplatform::OpenWindowDC(nullptr, screen, POINT{0, 0}, kwplatform::Region(RECT{0, 0, screen->width, screen->height}));
  }
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage == kwplatform::WindowStage::Destroyed) return nullptr;
  // Client area only, clipped to the window's visible region.
  return kwplatform::OpenDC(window, false, nullptr);
}

HDC WINAPI GetWindowDC(HWND handle) {
  if (handle == nullptr) return GetDC(nullptr);
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage == kwplatform::WindowStage::Destroyed) return nullptr;
  // The origin is at the window's corner, so the frame is drawable too.
  return kwplatform::OpenDC(window, true, nullptr);
}

int WINAPI ReleaseDC(HWND handle, HDC dc) {
  if (dc == nullptr || kwplatform::WindowOfDC(dc) != handle) return 0;
  kwplatform::EndDrawing(dc);
  return kwplatform::CloseWindowDC(dc) ? 1 : 0;
}

HWND WINAPI WindowFromDC(HDC dc) { return kwplatform::WindowOfDC(dc); }

}  // extern "C"
