#include "ui/window_view.h"

#include "core/runtime_string.h"
#include "loader/application_class.h"
#include "loader/application_image.h"
#include "loader/startup.h"
#include "system/mouse_cursor.h"
#include "ui/control_messages.h"
#include "ui/mouse_message.h"
#include "ui/pane_painting.h"
#include "ui/pane_state.h"
#include "ui/pane_window_link.h"
#include "ui/tab_order.h"
#include "ui/window_frames.h"
#include "ui/window_registry.h"

namespace {

constexpr UINT ClientHitCode = 1;  // HTCLIENT
constexpr DWORD MdiChildStyles = WS_VISIBLE | WS_MAXIMIZE;

WindowView* newestView;

// The cursor of the application's MouseCursor property, or null when it has none (a MouseCursor
// without a cursor counts as none).
HCURSOR ApplicationCursor() {
  CursorRecord* record = MouseCursorRecord(ApplicationMouseCursor());
  return record ? record->cursor : nullptr;
}

PortRect ClientArea(const PortRect& bounds) {
  return {0, 0, static_cast<int16_t>(bounds.bottom - bounds.top), static_cast<int16_t>(bounds.right - bounds.left)};
}

}  // namespace

WindowView* FirstView() { return newestView; }

void WindowView::LinkView() {
  nextView = newestView;
  newestView = this;
}

WindowView::WindowView(const char* title, DWORD style, DWORD extendedStyle, int32_t x, int32_t y, int32_t width,
                       int32_t height)
    : ContainerPane({nullptr, {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)}, title, "", 0, 0}) {
  RECT frame = {x, y, x + width, y + height};
  AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
  handle =
      CreateWindowExA(extendedStyle, "KWWindow", title ? title : "", style, frame.left, frame.top,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, EngineInstance(), nullptr);
  if (handle) LinkWindowToPane(handle, this);
  LinkView();
}

WindowView::WindowView(const WindowViewCreation& creation)
    : ContainerPane({nullptr, ClientArea(creation.bounds), creation.title, "", 0, 0}) {
  kind = static_cast<uint8_t>(creation.kind);
  growIcon = creation.growIcon && KindKeepsGrowIcon(creation.kind);
  title = StringFromCString(creation.title ? creation.title : "");
  WindowStyle style = StyleOfKind(creation.kind, creation.closeBox, creation.growIcon, creation.zoomIcon);
  LinkView();
  // The first document window outside MDI mode carries the application's menu bar.
  HMENU menu = nullptr;
  if (!InMdiMode() && MenuBarCarrier() == nullptr && IsDocumentKind(creation.kind)) {
    menu = ApplicationMenuBar();
    if (menu) SetMenuBarCarrier(this);
    hasMenuBar = menu != nullptr;
  }
  const PortRect& bounds = creation.bounds;
  RECT frame = {bounds.left, bounds.top, bounds.right, bounds.bottom};
  const char* text = creation.title ? creation.title : "";
  if (InMdiMode() && !(style.style & WS_POPUP) && MdiClientWindow()) {
    // A document of the MDI frame: never modal, placed by the client, sized for its frame.
    mdiChild = true;
    DWORD childStyle = style.style & MdiChildStyles;
    DWORD childFrameStyle =
        childStyle | WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    AdjustWindowRectEx(&frame, childFrameStyle, FALSE, WS_EX_MDICHILD);
    MDICREATESTRUCTA child = {"KW_MDICHILD",
                              text,
                              EngineInstance(),
                              CW_USEDEFAULT,
                              CW_USEDEFAULT,
                              static_cast<int>(frame.right - frame.left),
                              static_cast<int>(frame.bottom - frame.top),
                              childStyle,
                              reinterpret_cast<LPARAM>(this)};
    handle = reinterpret_cast<HWND>(SendMessageA(MdiClientWindow(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child)));
  } else {
    AdjustWindowRectEx(&frame, style.style, menu != nullptr, style.extendedStyle);
    handle = CreateWindowExA(style.extendedStyle, "KWWindow", text, style.style, frame.left, frame.top,
                             frame.right - frame.left, frame.bottom - frame.top, DefaultOwnerWindow(), menu,
                             EngineInstance(), nullptr);
    if (handle && IsModalKind(creation.kind)) PushModalWindow(handle);
  }
  if (handle) LinkWindowToPane(handle, this);
}

WindowView::~WindowView() {
  if (MenuBarCarrier() == this) SetMenuBarCarrier(nullptr);
  for (WindowView** link = &newestView; *link; link = &(*link)->nextView)
    if (*link == this) {
      *link = nextView;
      break;
    }
  if (ownerViewField) *ownerViewField = nullptr;
  if (instanceVariable) *instanceVariable = nullptr;
  StringRelease(title);
}

void WindowView::SetBackColor(int32_t colour, bool set) {
  if (colour == backColor && set == backColorSet) return;
  backColor = colour;
  backColorSet = set;
  Invalidate();
}

bool WindowView::BackgroundColor(uint32_t* colour) {
  if (!backColorSet) return false;
  *colour = static_cast<uint32_t>(backColor);
  return true;
}

void WindowView::CloseView() {
  HWND window = handle;
  bool child = mdiChild;
  RemoveModalWindow(window);
  Close();
  if (window == nullptr) return;
  if (child && MdiClientWindow())
    SendMessageA(MdiClientWindow(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  else
    DestroyWindow(window);
}

bool WindowView::MouseDown(int32_t x, int32_t y, int32_t modifiers) { return MouseDownFromParent(x, y, modifiers); }

void WindowView::SelectCursor() {
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(handle, &point);
  if (CapturePane() && CapturePane()->SetCursorAt(point.x, point.y)) return;
  // A capture pane without a cursor of its own leaves the choice to the rest of the chain.
  if (HCURSOR cursor = ApplicationCursor()) {
    ::SetCursor(cursor);
    return;
  }
  if (SetCursorAt(point.x, point.y)) return;
  ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void WindowView::Activate() {
  active = true;
  MakeDrawingTarget(this);
  for (Pane* child = firstChild; child; child = child->nextSibling) child->Notify(WindowActivatedNotification);
  // Kinds 1 and 7 (floating palettes and plain boxes) leave the focus where it is.
  if (kind == 1 || kind == 7) return;
  if (rememberedFocus && rememberedFocus->IsShown()) {
    ChangeFocus(rememberedFocus);
    return;
  }
  for (Pane* child = firstChild; child; child = child->nextSibling) {
    if (PaneTakesFocus(child)) {
      ChangeFocus(child);
      return;
    }
  }
  ChangeFocus(this);
}

void WindowView::Deactivate() {
  if (FocusedPane() && WindowViewOf(FocusedPane()) == this) ChangeFocus(nullptr);
  active = false;
  for (Pane* child = firstChild; child; child = child->nextSibling) child->Notify(WindowDeactivatedNotification);
}

bool WindowView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (ForwardControlMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_PAINT:
      PaintPane(this);
      return true;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(handle, &client);
      // The back colour, when the window has one, takes the place of the button face.
      COLORREF colour = backColorSet ? RGB((backColor >> 16) & 0xFF, (backColor >> 8) & 0xFF, backColor & 0xFF)
                                     : GetSysColor(COLOR_BTNFACE);
      HBRUSH face = CreateSolidBrush(colour);
      FillRect(reinterpret_cast<HDC>(wParam), &client, face);
      DeleteObject(face);
      *result = 1;
      return true;
    }
    case WM_CLOSE:
      // Language windows ask first; a plain view closes at once.
      CloseView();
      return true;
    case WM_DESTROY:
      // Destroyed from outside (with its owner, say): the view keeps no stale handle.
      LinkWindowToPane(handle, nullptr);
      handle = nullptr;
      return false;
    case WM_ACTIVATE:
      if (LOWORD(wParam)) {
        // The default handling focuses the window itself: it runs first, so that the focused
        // pane's control keeps the keyboard.
        *result = DefWindowProcA(handle, message, wParam, lParam);
        Activate();
        return true;
      }
      Deactivate();
      return false;
    case WM_MDIACTIVATE:
      if (reinterpret_cast<HWND>(lParam) == handle)
        Activate();
      else
        Deactivate();
      return false;
    case WM_MOUSEACTIVATE:
      // While a modal window is open the others refuse activation by the mouse, with a beep.
      if (TopModalWindow() && TopModalWindow() != handle) {
        MessageBeep(0);
        *result = MA_NOACTIVATEANDEAT;
        return true;
      }
      return false;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != ClientHitCode) return false;
      SelectCursor();
      *result = TRUE;
      return true;
    case WM_MOUSEWHEEL:
      // The wheel turns for the focused pane, as it does for a focused control window.
      if (Pane* focused = FocusedPane(); focused && WindowViewOf(focused) == this)
        return focused->MouseWheel(static_cast<int16_t>(HIWORD(wParam)));
      return false;
    case WM_LBUTTONDOWN:
      MouseDown(MessagePointX(lParam), MessagePointY(lParam), MessageModifiers(wParam));
      return true;
    case WM_LBUTTONUP:
      if (Pane* capture = CapturePane()) {
        ReleasePaneCapture();
        capture->MouseUp(MessagePointX(lParam), MessagePointY(lParam));
      }
      return true;
    default:
      return false;
  }
}

WindowView* WindowViewOf(Pane* pane) { return pane ? dynamic_cast<WindowView*>(pane->TopLevel()) : nullptr; }

WindowView* WindowViewOfWindow(HWND window) { return dynamic_cast<WindowView*>(PaneOfWindow(window)); }

WindowView* ViewContainingWindow(HWND window) {
  for (HWND candidate = window; candidate; candidate = GetParent(candidate)) {
    if (WindowView* view = WindowViewOfWindow(candidate)) return view;
    // GetParent of a top-level window is its owner: the climb ends there.
    if (!(GetWindowLongA(candidate, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}
