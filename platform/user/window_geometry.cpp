/*
 * Computes the thickness of a window's non-client area from its style bits, lays out the frame's
 * parts in window coordinates, and converts positions between screen, parent-client, client and
 * top-level surface coordinates by walking parent links through LookUpWindow. The style-only
 * NonClientInsets serves AdjustWindowRectEx and leaves out scroll bars. The overload taking a
 * Window adds the standard bars its style shows, and LayOutFrame, ClientRectangle and the origin
 * functions all build on it. A missing parent record makes a child count as top-level in the
 * origin walks.
 */
#include "platform/user/window_geometry.h"

#include <algorithm>

namespace kwplatform {

namespace {

// The checks run in order, so WS_THICKFRAME wins over every other frame. WS_CAPTION contains
// WS_DLGFRAME, so a captioned window without a sizing frame gets the dialog width of 3.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return SizingFrameWidth;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return DialogFrameWidth;
  if (style & WS_BORDER) return BorderWidth;
  return 0;
}

// The two edges add up: a window with both WS_EX_CLIENTEDGE and WS_EX_STATICEDGE has an edge of 3.
int EdgeWidth(DWORD exStyle) {
  return ((exStyle & WS_EX_CLIENTEDGE) ? ClientEdgeWidth : 0) + ((exStyle & WS_EX_STATICEDGE) ? StaticEdgeWidth : 0);
}

// WS_CAPTION is two bits and both are required, so WS_DLGFRAME alone gives a dialog frame without
// a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

RECT NonClientInsets(DWORD style, DWORD exStyle, bool menuBar) {
  int side = FrameWidth(style, exStyle) + EdgeWidth(exStyle);
  // For example, WS_OVERLAPPEDWINDOW has a sizing frame and a caption, so side is 4 and top is 4 +
  // 19 = 23, or 42 with a menu bar.
  int top = side + (HasCaption(style) ? CaptionHeight : 0) + (menuBar ? MenuBarHeight : 0);
  return RECT{side, top, side, side};
}

// A child never has a menu bar, whatever its menu field holds.
bool HasMenuBar(const Window& window) { return window.parent == nullptr && window.menu != nullptr; }

RECT NonClientInsets(const Window& window) {
  RECT insets = NonClientInsets(window.style, window.exStyle, HasMenuBar(window));
  // The bars take space from the right and bottom only: a 100-pixel-wide frameless window with
  // WS_VSCROLL has an 84-pixel client width.
  if (window.style & WS_VSCROLL) insets.right += ScrollBarThickness;
  if (window.style & WS_HSCROLL) insets.bottom += ScrollBarThickness;
  return insets;
}

FrameLayout LayOutFrame(const Window& window) {
  FrameLayout layout = {};
  layout.insets = NonClientInsets(window);
  layout.frame = FrameWidth(window.style, window.exStyle);
  layout.edge = EdgeWidth(window.exStyle);
  int width = WindowWidth(window);
  int top = layout.frame;
  if (HasCaption(window.style)) {
    // The caption stops one row short of CaptionHeight, leaving that row for the line beneath it;
    // with a 4-pixel frame it spans rows 4 to 22.
    layout.caption = RECT{layout.frame, top, width - layout.frame, top + CaptionHeight - 1};
    if (window.style & WS_SYSMENU) {
      int right = layout.caption.right - 2;
      // This centres the box in the 18-pixel caption: (19 - 1 - 14) / 2 = 2 rows down, with its
      // right edge 2 pixels in from the caption's right.
      int boxTop = layout.caption.top + (CaptionHeight - 1 - CaptionButtonHeight) / 2;
      layout.closeBox = RECT{right - CaptionButtonWidth, boxTop, right, boxTop + CaptionButtonHeight};
    }
    top += CaptionHeight;
  }
  // top has already moved past the caption when there is one, so the menu bar sits directly below
  // it, or directly inside the frame without one.
  if (HasMenuBar(window)) layout.menuBar = RECT{layout.frame, top, width - layout.frame, top + MenuBarHeight};
  // The bars lie along the client area's right and bottom edges, inside the client edge.
  int height = WindowHeight(window);
  RECT insets = layout.insets;
  // The clamp keeps a window that is narrower or shorter than its insets from putting its bars
  // over the left or top insets; they start at the client area's inner corner instead.
  int clientRight = std::max<int>(insets.left, width - insets.right);
  int clientBottom = std::max<int>(insets.top, height - insets.bottom);
  if (window.style & WS_VSCROLL)
    layout.verticalBar = RECT{clientRight, insets.top, clientRight + ScrollBarThickness, clientBottom};
  if (window.style & WS_HSCROLL)
    layout.horizontalBar = RECT{insets.left, clientBottom, clientRight, clientBottom + ScrollBarThickness};
  if ((window.style & WS_VSCROLL) && (window.style & WS_HSCROLL))
    layout.sizeBox = RECT{clientRight, clientBottom, clientRight + ScrollBarThickness, clientBottom + ScrollBarThickness};
  return layout;
}

int WindowWidth(const Window& window) { return std::max<int>(0, window.rectangle.right - window.rectangle.left); }
int WindowHeight(const Window& window) { return std::max<int>(0, window.rectangle.bottom - window.rectangle.top); }

RECT ClientRectangle(const Window& window) {
  RECT insets = NonClientInsets(window);
  // A window smaller than its frame has an empty client area at the frame's inner corner.
  return RECT{0, 0, std::max<int>(0, WindowWidth(window) - insets.left - insets.right),
              std::max<int>(0, WindowHeight(window) - insets.top - insets.bottom)};
}

RECT ClientRectangleInParent(const Window& window) {
  RECT insets = NonClientInsets(window);
  RECT client = ClientRectangle(window);
  // ClientRectangle starts at (0, 0), so shifting it by the window's origin plus the left and top
  // insets places it in the parent's client coordinates.
  return OffsetRectangle(client, window.rectangle.left + insets.left, window.rectangle.top + insets.top);
}

POINT WindowOriginOnScreen(const Window& window) {
  POINT origin = {window.rectangle.left, window.rectangle.top};
  // The origin is found recursively: each parent adds its own client origin, up to a top-level
  // window whose rectangle is already on the screen.
  if (window.parent != nullptr)
    if (std::shared_ptr<Window> parent = LookUpWindow(window.parent)) {
      POINT parentClient = ClientOriginOnScreen(*parent);
      origin.x += parentClient.x;
      origin.y += parentClient.y;
    }
  return origin;
}

POINT ClientOriginOnScreen(const Window& window) {
  POINT origin = WindowOriginOnScreen(window);
  RECT insets = NonClientInsets(window);
  return POINT{origin.x + insets.left, origin.y + insets.top};
}

POINT WindowOriginInTopLevel(const Window& window) {
  // A top-level window's surface starts at its own top left, so its origin there is (0, 0)
  // wherever it sits on the screen; a stale parent gives the same result.
  if (window.parent == nullptr) return POINT{0, 0};
  std::shared_ptr<Window> parent = LookUpWindow(window.parent);
  if (!parent) return POINT{0, 0};
  POINT parentClient = ClientOriginInTopLevel(*parent);
  return POINT{parentClient.x + window.rectangle.left, parentClient.y + window.rectangle.top};
}

POINT ClientOriginInTopLevel(const Window& window) {
  POINT origin = WindowOriginInTopLevel(window);
  RECT insets = NonClientInsets(window);
  return POINT{origin.x + insets.left, origin.y + insets.top};
}

RECT OffsetRectangle(RECT rectangle, int dx, int dy) {
  return RECT{rectangle.left + dx, rectangle.top + dy, rectangle.right + dx, rectangle.bottom + dy};
}

}  // namespace kwplatform

using kwplatform::LookUpWindow;

extern "C" {

BOOL WINAPI AdjustWindowRectEx(LPRECT rectangle, DWORD style, BOOL menu, DWORD exStyle) {
  if (rectangle == nullptr) return FALSE;
  // Scroll bars are not counted here. For example, {0, 0, 200, 100} with WS_OVERLAPPEDWINDOW and a
  // menu becomes {-4, -42, 204, 104}.
  RECT insets = kwplatform::NonClientInsets(style, exStyle, menu != FALSE);
  rectangle->left -= insets.left;
  rectangle->top -= insets.top;
  rectangle->right += insets.right;
  rectangle->bottom += insets.bottom;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rectangle, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rectangle, style, menu, 0);
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rectangle) {
  std::shared_ptr<kwplatform::Window> window = LookUpWindow(handle);
  if (!window || rectangle == nullptr) return FALSE;
  *rectangle = kwplatform::ClientRectangle(*window);
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rectangle) {
  std::shared_ptr<kwplatform::Window> window = LookUpWindow(handle);
  if (!window || rectangle == nullptr) return FALSE;
  // The size comes from the clamped width and height, so a window with inverted bounds reports an
  // empty rectangle at its origin.
  POINT origin = kwplatform::WindowOriginOnScreen(*window);
  *rectangle = RECT{origin.x, origin.y, origin.x + kwplatform::WindowWidth(*window),
                    origin.y + kwplatform::WindowHeight(*window)};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point) {
  std::shared_ptr<kwplatform::Window> window = LookUpWindow(handle);
  if (!window || point == nullptr) return FALSE;
  POINT origin = kwplatform::ClientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND handle, LPPOINT point) {
  std::shared_ptr<kwplatform::Window> window = LookUpWindow(handle);
  if (!window || point == nullptr) return FALSE;
  POINT origin = kwplatform::ClientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null window stands for the screen.
  POINT fromOrigin = {0, 0};
  POINT toOrigin = {0, 0};
  if (from != nullptr) {
    std::shared_ptr<kwplatform::Window> window = LookUpWindow(from);
    if (!window) return 0;
    fromOrigin = kwplatform::ClientOriginOnScreen(*window);
  }
  if (to != nullptr) {
    std::shared_ptr<kwplatform::Window> window = LookUpWindow(to);
    if (!window) return 0;
    toOrigin = kwplatform::ClientOriginOnScreen(*window);
  }
  // For example, mapping from a client area that starts at (10, 30) on the screen to the screen
  // itself gives dx = 10 and dy = 30.
  int dx = fromOrigin.x - toOrigin.x;
  int dy = fromOrigin.y - toOrigin.y;
  // Null points still return the offsets, so a caller can ask for them alone.
  if (points != nullptr)
    for (UINT index = 0; index < count; index++) {
      points[index].x += dx;
      points[index].y += dy;
    }
  // The offsets in the low and high words; 0 is also the failure value, as in Win32.
  return MAKELONG(dx, dy);
}

}  // extern "C"
