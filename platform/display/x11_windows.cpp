// The X11 display's windows. In managed mode each visible top-level window is an X window: one
// with a caption is decorated by the window manager and shows the part of the layer's window
// inside its caption and frame (menu bar, client edge, scroll bars and client area), placed
// with static gravity so that the client area lands where the layer's rectangle puts it; a
// captionless window without owner is managed without decorations and shows the whole window
// as the layer draws it; owned captionless windows (menus, drop-down lists, tool windows) are
// override-redirect windows above their owners. What the window manager does (moves, sizes,
// minimises, closes, activates) comes back to the layer as the application would have done it.
#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>

#include "platform/display/x11_state.h"
#include "platform/display/x11_text.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();

// The _MOTIF_WM_HINTS record: which decorations and functions the window manager offers.
struct MotifHints {
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long MotifFunctions = 1, MotifDecorations = 2;
constexpr unsigned long FunctionResize = 2, FunctionMove = 4, FunctionMinimize = 8, FunctionMaximize = 16,
                        FunctionClose = 32;
constexpr unsigned long DecorationBorder = 2, DecorationResizeHandle = 4, DecorationTitle = 8, DecorationMenu = 16,
                        DecorationMinimize = 32, DecorationMaximize = 64;

// Keeps the layer from telling the server what the server just told the layer.
struct ApplyingServerState {
  ApplyingServerState() { x.applyingServerState++; }
  ~ApplyingServerState() { x.applyingServerState--; }
};

bool HasCaption(const Window& window) { return (window.style & WS_CAPTION) == WS_CAPTION; }

X11WindowKind KindOf(const Window& window) {
  if (HasCaption(window)) return X11WindowKind::Managed;
  bool popup = window.owner != nullptr || (window.exStyle & WS_EX_TOOLWINDOW) || window.windowClass->name == "#32768";
  return popup ? X11WindowKind::Override : X11WindowKind::Bare;
}

// The part of the window that its X window shows, in window coordinates; never empty.
RECT PartOf(const Window& window, X11WindowKind kind) {
  int width = WindowWidth(window);
  int height = WindowHeight(window);
  RECT part = {0, 0, width, height};
  if (kind == X11WindowKind::Managed) {
    FrameLayout layout = LayOutFrame(window);
    part = RECT{layout.frame, layout.frame + CaptionHeight, width - layout.frame, height - layout.frame};
  }
  part.right = std::max(part.right, part.left + 1);
  part.bottom = std::max(part.bottom, part.top + 1);
  return part;
}

// The X window's geometry on the root window, in X pixels. The protocol carries positions in
// 16 signed bits and sizes in 15: a window beyond them is shown as large as X allows (what
// lies past its surface's 4096 pixels is never drawn anyway).
RECT Geometry(const Window& window, const RECT& part) {
  constexpr int64_t Limit = 32767;
  int64_t scale = x.scale;
  int64_t left = std::clamp<int64_t>((window.rectangle.left + part.left) * scale, -Limit, Limit);
  int64_t top = std::clamp<int64_t>((window.rectangle.top + part.top) * scale, -Limit, Limit);
  int64_t width = std::clamp<int64_t>(static_cast<int64_t>(part.right - part.left) * scale, 1, Limit);
  int64_t height = std::clamp<int64_t>(static_cast<int64_t>(part.bottom - part.top) * scale, 1, Limit);
  return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
              static_cast<LONG>(top + height)};
}

bool SameRectangle(const RECT& a, const RECT& b) { return memcmp(&a, &b, sizeof a) == 0; }

void SetAtomProperty(::Window xid, Atom property, const std::vector<Atom>& values) {
  XChangeProperty(x.display, xid, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

void SetSizeHints(const Window& window, X11Window& shown) {
  XSizeHints* hints = XAllocSizeHints();
  RECT geometry = Geometry(window, shown.part);
  hints->flags = PPosition | USPosition | PSize | PWinGravity;
  hints->x = geometry.left;
  hints->y = geometry.top;
  hints->width = geometry.right - geometry.left;
  hints->height = geometry.bottom - geometry.top;
  hints->win_gravity = StaticGravity;
  // Without a sizing frame the window manager offers no resizing.
  if (!(window.style & WS_THICKFRAME)) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = hints->width;
    hints->min_height = hints->max_height = hints->height;
  }
  XSetWMNormalHints(x.display, shown.xid, hints);
  XFree(hints);
}

void SetDecorations(const Window& window, const X11Window& shown) {
  MotifHints hints = {MotifFunctions | MotifDecorations, 0, 0, 0, 0};
  if (shown.kind == X11WindowKind::Managed) {
    hints.functions = FunctionMove;
    hints.decorations = DecorationBorder | DecorationTitle;
    if (window.style & WS_THICKFRAME) {
      hints.functions |= FunctionResize;
      hints.decorations |= DecorationResizeHandle;
    }
    if (window.style & WS_MINIMIZEBOX) {
      hints.functions |= FunctionMinimize;
      hints.decorations |= DecorationMinimize;
    }
    if (window.style & WS_MAXIMIZEBOX) {
      hints.functions |= FunctionMaximize;
      hints.decorations |= DecorationMaximize;
    }
    // No close button where the window has no system menu (CloseBox off).
    if (window.style & WS_SYSMENU) {
      hints.functions |= FunctionClose;
      hints.decorations |= DecorationMenu;
    }
    // An owned window can always be minimised along with its owner by the window manager.
    if (window.owner == nullptr) hints.functions |= FunctionMinimize;
  } else {
    hints.functions = FunctionMove;
  }
  XChangeProperty(x.display, shown.xid, x.atoms.motifWmHints, x.atoms.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&hints), 5);
}

// Window type and state: owned windows are transient dialogs of their owner, modal ones (their
// owner is disabled while they run) marked so; tool windows are utility windows.
void SetWindowType(const Window& window, X11Window& shown) {
  Atom type = x.atoms.netWmWindowTypeNormal;
  if (shown.kind == X11WindowKind::Override)
    type = window.windowClass->name == "#32768" ? x.atoms.netWmWindowTypeMenu : x.atoms.netWmWindowTypeDropDown;
  else if (window.exStyle & WS_EX_TOOLWINDOW)
    type = x.atoms.netWmWindowTypeUtility;
  else if (window.owner != nullptr)
    type = x.atoms.netWmWindowTypeDialog;
  SetAtomProperty(shown.xid, x.atoms.netWmWindowType, {type});
  X11Window* owner = X11WindowOf(window.owner);
  shown.transientFor = owner ? window.owner : nullptr;
  if (owner && owner->xid != 0 && shown.kind != X11WindowKind::Override)
    XSetTransientForHint(x.display, shown.xid, owner->xid);
  std::shared_ptr<Window> ownerRecord = LookUpWindow(window.owner);
  std::vector<Atom> states;
  if (ownerRecord && !IsEnabled(*ownerRecord)) states.push_back(x.atoms.netWmStateModal);
  SetAtomProperty(shown.xid, x.atoms.netWmState, states);
}

void SetTitleProperties(::Window xid, const std::string& title) {
  std::string utf8 = AnsiToUtf8(title);
  XChangeProperty(x.display, xid, x.atoms.netWmName, x.atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  // WM_NAME in Latin-1 for window managers of old: the ANSI text as it is in code page 1252.
  XStoreName(x.display, xid, title.c_str());
}

// The window takes the keyboard, and maps as an icon or as a window.
void SetStateHints(::Window xid, bool minimised) {
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = minimised ? IconicState : NormalState;
  XSetWMHints(x.display, xid, hints);
  XFree(hints);
}

::Window MakeXWindow(const Window& window, X11Window& shown) {
  RECT geometry = Geometry(window, shown.part);
  XSetWindowAttributes attributes = {};
  attributes.background_pixmap = None;  // the layer paints everything: no flash of a background
  attributes.bit_gravity = NorthWestGravity;
  attributes.override_redirect = shown.kind == X11WindowKind::Override ? True : False;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                          PropertyChangeMask;
  ::Window xid = XCreateWindow(
      x.display, x.root, geometry.left, geometry.top, static_cast<unsigned>(geometry.right - geometry.left),
      static_cast<unsigned>(geometry.bottom - geometry.top), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask, &attributes);
  shown.xid = xid;
  shown.placed = geometry;
  x.byXid[xid] = window.handle;
  Atom protocols[] = {x.atoms.wmDeleteWindow};
  XSetWMProtocols(x.display, xid, protocols, 1);
  X11SetIdentity(xid);
  SetStateHints(xid, (window.style & WS_MINIMIZE) != 0);
  SetTitleProperties(xid, window.text);
  SetSizeHints(window, shown);
  SetDecorations(window, shown);
  SetWindowType(window, shown);
  X11AcceptDrops(xid);
  X11ApplyCursor(xid);
  return xid;
}

// Desktop mode: what a window covered and covers now is composed again.
void MarkDesktop(const RECT& area) {
  if (!RectangleIsEmpty(area)) x.desktopChanges.Add(area);
}

void MarkDesktopWindow(HWND handle) {
  X11Window* shown = X11WindowOf(handle);
  std::shared_ptr<Window> window = LookUpWindow(handle);
  if (shown) MarkDesktop(shown->placed);
  if (window && shown) {
    shown->placed = window->rectangle;
    if (IsVisible(*window)) MarkDesktop(window->rectangle);
  }
}

// Any window of the layer that the window manager shows: the X focus may rest on any of them.
bool WindowManagerRunning() {
  Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(x.display, x.root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                                  &data) == Success &&
               data != nullptr && count == 1;
  if (data) XFree(data);
  return found;
}

void AskToActivate(const X11Window& shown) {
  if (!shown.mapped || shown.kind == X11WindowKind::Override) return;
  if (WindowManagerRunning()) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = shown.xid;
    event.xclient.message_type = x.atoms.netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // from an application
    event.xclient.data.l[1] = static_cast<long>(x.lastEventTime);
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XSetInputFocus(x.display, shown.xid, RevertToParent, CurrentTime);
  }
}

void UpdateGeometry(const Window& window, X11Window& shown) {
  X11WindowKind kind = KindOf(window);
  RECT part = PartOf(window, kind);
  RECT geometry = Geometry(window, part);
  bool partChanged = !SameRectangle(part, shown.part);
  shown.part = part;
  if (shown.xid == 0) return;
  if (partChanged) shown.exposedAll = true;
  if (!SameRectangle(geometry, shown.placed)) {
    bool sized = geometry.right - geometry.left != shown.placed.right - shown.placed.left ||
                 geometry.bottom - geometry.top != shown.placed.bottom - shown.placed.top;
    shown.placed = geometry;
    SetSizeHints(window, shown);
    XMoveResizeWindow(x.display, shown.xid, geometry.left, geometry.top,
                      static_cast<unsigned>(geometry.right - geometry.left),
                      static_cast<unsigned>(geometry.bottom - geometry.top));
    if (sized) shown.exposedAll = true;
  }
}

// The layer window whose X window a window manager's event names: the X window itself, or
// through our windows' lookups.
std::shared_ptr<Window> RecordOf(::Window xid, X11Window** shown) {
  HWND handle = HandleOfXid(xid);
  *shown = X11WindowOf(handle);
  if (*shown == nullptr) return nullptr;
  return LookUpOwnWindow(handle);
}

// The window manager moved or sized a window: the layer's rectangle follows, with WM_MOVE and
// WM_SIZE, keeping the layer's own frame sizes around what X shows.
void FollowConfiguration(const XConfigureEvent& event) {
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = RecordOf(event.window, &shown);
  if (!window || shown->kind == X11WindowKind::Override || x.desktopMode) return;
  int rootX = event.x;
  int rootY = event.y;
  if (!event.send_event) {
    // A real event gives the place in the window manager's frame: ask where that is on the root.
    ::Window child;
    XTranslateCoordinates(x.display, event.window, x.root, 0, 0, &rootX, &rootY, &child);
  }
  shown->placed = RECT{rootX, rootY, rootX + event.width, rootY + event.height};
  int scale = x.scale;
  int left = rootX / scale - shown->part.left;
  int top = rootY / scale - shown->part.top;
  int width = event.width / scale + WindowWidth(*window) - (shown->part.right - shown->part.left);
  int height = event.height / scale + WindowHeight(*window) - (shown->part.bottom - shown->part.top);
  if (left == window->rectangle.left && top == window->rectangle.top && width == WindowWidth(*window) &&
      height == WindowHeight(*window))
    return;
  ApplyingServerState applying;
  MoveWindow(window->handle, left, top, width, height, TRUE);
}

// WM_STATE tells whether the window manager shows the window or keeps it as an icon.
void FollowWindowState(const XPropertyEvent& event) {
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = RecordOf(event.window, &shown);
  if (!window || event.state != PropertyNewValue) return;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.display, event.window, x.atoms.wmState, 0, 2, False, x.atoms.wmState, &type, &format, &count,
                         &remaining, &data) != Success ||
      data == nullptr)
    return;
  long value = count >= 1 ? reinterpret_cast<const long*>(data)[0] : 0;
  XFree(data);
  bool iconic = value == IconicState;
  if (iconic == shown->iconic) return;
  shown->iconic = iconic;
  bool minimised = (window->style & WS_MINIMIZE) != 0;
  if (iconic == minimised || !(window->style & WS_VISIBLE)) return;
  ApplyingServerState applying;
  ShowWindow(window->handle, iconic ? SW_SHOWMINNOACTIVE : SW_RESTORE);
}

// Deactivation waits for the end of a batch of events: focus may only move between our windows.
bool focusLeft = false;

void FollowFocus(const XFocusChangeEvent& event) {
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyInferior ||
      event.detail == NotifyPointer)
    return;
  if (event.type == FocusOut) {
    focusLeft = true;
    return;
  }
  focusLeft = false;
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = RecordOf(event.window, &shown);
  if (!window || window->stage != WindowStage::Alive) return;
  if (!IsEnabled(*window)) {
    // A window disabled by a modal window passes the activation on to that window.
    for (HWND owned : OwnedWindows(window->handle)) {
      std::shared_ptr<Window> candidate = LookUpWindow(owned);
      X11Window* ownedShown = X11WindowOf(owned);
      if (candidate && IsVisible(*candidate) && IsEnabled(*candidate) && ownedShown) {
        AskToActivate(*ownedShown);
        return;
      }
    }
    return;
  }
  if (ActiveWindow() == window->handle) return;
  ApplyingServerState applying;
  x.activeAsked = window->handle;
  Activate(window->handle, true);
}

void FollowClientMessage(const XClientMessageEvent& event) {
  if (event.message_type != x.atoms.wmProtocols || static_cast<Atom>(event.data.l[0]) != x.atoms.wmDeleteWindow) return;
  if (x.desktopMode && event.window == x.desktop) {
    // Closing the desktop asks every unowned window to close, as quitting would.
    for (HWND handle : TopLevelWindows()) {
      std::shared_ptr<Window> window = LookUpOwnWindow(handle);
      if (window && window->owner == nullptr && IsVisible(*window)) PostMessageA(handle, WM_CLOSE, 0, 0);
    }
    return;
  }
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = RecordOf(event.window, &shown);
  if (!window || window->stage != WindowStage::Alive) return;
  // A window disabled by a modal window does not close, as its close box would not.
  if (!IsEnabled(*window)) {
    MessageBeep(0);
    return;
  }
  PostMessageA(window->handle, WM_CLOSE, 0, 0);
}

void FollowExposure(const XExposeEvent& event) {
  if (x.desktopMode && event.window == x.desktop) {
    int scale = x.scale;
    MarkDesktop(RECT{event.x / scale, event.y / scale, (event.x + event.width + scale - 1) / scale,
                     (event.y + event.height + scale - 1) / scale});
    return;
  }
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = RecordOf(event.window, &shown);
  if (!window) return;
  int scale = x.scale;
  RECT area = {shown->part.left + event.x / scale, shown->part.top + event.y / scale,
               shown->part.left + (event.x + event.width + scale - 1) / scale,
               shown->part.top + (event.y + event.height + scale - 1) / scale};
  window->changedPixels.Add(area);
}

bool IsMenuPopup(HWND handle) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  return window && window->windowClass->name == "#32768";
}

// While a menu is open it holds the pointer, as desktop menus do: a click anywhere, on another
// program or on the desktop, reaches the menu loop, which closes the menus. Pointer events
// over our own windows still go to them.
void UpdateMenuGrab() {
  ::Window menu = 0;
  for (const auto& [handle, shown] : x.windows)
    if (shown.mapped && shown.kind == X11WindowKind::Override && shown.xid != 0 && IsMenuPopup(handle))
      menu = shown.xid;
  if (menu == x.pointerGrab) return;
  if (menu != 0) {
    XGrabPointer(x.display, menu, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
  } else {
    XUngrabPointer(x.display, CurrentTime);
  }
  x.pointerGrab = menu;
}

// The window and its X window when it appears as one of its own; in desktop mode its change is
// only marked for the composed screen, and null comes back.
std::shared_ptr<Window> ShownOnItsOwn(HWND handle, X11Window** shown) {
  *shown = X11WindowOf(handle);
  std::shared_ptr<Window> window = LookUpWindow(handle);
  if (!*shown || !window) return nullptr;
  if (x.desktopMode) {
    MarkDesktopWindow(handle);
    return nullptr;
  }
  return window;
}

}  // namespace

void X11CreateWindow(HWND handle) {
  X11Window& shown = x.windows[handle];
  shown.handle = handle;
}

void X11DestroyWindow(HWND handle) {
  X11Window* shown = X11WindowOf(handle);
  if (!shown) return;
  if (x.desktopMode) MarkDesktop(shown->placed);
  if (shown->xid != 0) {
    XDestroyWindow(x.display, shown->xid);
    x.byXid.erase(shown->xid);
  }
  if (x.activeAsked == handle) x.activeAsked = nullptr;
  x.windows.erase(handle);
  if (!x.desktopMode) UpdateMenuGrab();
  XFlush(x.display);
}

void X11ShowWindow(HWND handle) {
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = ShownOnItsOwn(handle, &shown);
  if (!window) return;
  bool visible = IsVisible(*window);
  bool minimised = (window->style & WS_MINIMIZE) != 0;
  if (visible && !shown->mapped) {
    shown->kind = KindOf(*window);
    shown->part = PartOf(*window, shown->kind);
    if (shown->xid == 0) MakeXWindow(*window, *shown);
    UpdateGeometry(*window, *shown);
    SetWindowType(*window, *shown);
    SetStateHints(shown->xid, minimised);
    XMapRaised(x.display, shown->xid);
    shown->mapped = true;
    shown->iconic = minimised;
    shown->exposedAll = true;
    window->changedPixels.Add(RECT{0, 0, WindowWidth(*window), WindowHeight(*window)});
  } else if (!visible && shown->mapped) {
    if (shown->kind == X11WindowKind::Override)
      XUnmapWindow(x.display, shown->xid);
    else
      XWithdrawWindow(x.display, shown->xid, x.screen);
    shown->mapped = false;
  } else if (visible && x.applyingServerState == 0 && minimised != shown->iconic) {
    if (minimised)
      XIconifyWindow(x.display, shown->xid, x.screen);
    else
      XMapRaised(x.display, shown->xid);
    shown->iconic = minimised;
  }
  UpdateMenuGrab();
  XFlush(x.display);
}

void X11PlaceWindow(HWND handle) {
  X11Window* shown = nullptr;
  std::shared_ptr<Window> window = ShownOnItsOwn(handle, &shown);
  if (!window) return;
  if (shown->xid == 0) return;
  // A change of style that changes how the window appears on X makes its X window anew.
  if (KindOf(*window) != shown->kind) {
    bool wasMapped = shown->mapped;
    XDestroyWindow(x.display, shown->xid);
    x.byXid.erase(shown->xid);
    *shown = X11Window{};
    shown->handle = handle;
    if (wasMapped) X11ShowWindow(handle);
    return;
  }
  if (x.applyingServerState == 0) {
    UpdateGeometry(*window, *shown);
    SetDecorations(*window, *shown);
  } else {
    shown->part = PartOf(*window, shown->kind);
  }
  XFlush(x.display);
}

void X11RaiseWindow(HWND handle) {
  if (x.desktopMode) {
    MarkDesktopWindow(handle);
    return;
  }
  X11Window* shown = X11WindowOf(handle);
  if (!shown || !shown->mapped || x.applyingServerState != 0) return;
  XRaiseWindow(x.display, shown->xid);
}

void X11ActivateWindow(HWND handle) {
  if (x.desktopMode || x.applyingServerState != 0 || handle == nullptr) return;
  X11Window* shown = X11WindowOf(handle);
  if (!shown || !shown->mapped) return;
  x.activeAsked = handle;
  AskToActivate(*shown);
  XFlush(x.display);
}

void X11SetTitle(HWND handle, const std::string& title) {
  X11Window* shown = X11WindowOf(handle);
  if (!shown || shown->xid == 0) return;
  SetTitleProperties(shown->xid, title);
  XFlush(x.display);
}

bool X11HandleWindowEvent(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify:
      FollowConfiguration(event.xconfigure);
      return true;
    case PropertyNotify:
      if (event.xproperty.atom != x.atoms.wmState) return false;
      FollowWindowState(event.xproperty);
      return true;
    case FocusIn:
    case FocusOut:
      FollowFocus(event.xfocus);
      return true;
    case ClientMessage:
      if (event.xclient.message_type != x.atoms.wmProtocols) return false;
      FollowClientMessage(event.xclient);
      return true;
    case Expose:
      FollowExposure(event.xexpose);
      return true;
    default:
      return false;
  }
}

void X11FinishEventBatch() {
  if (!focusLeft) return;
  focusLeft = false;
  // Focus went to another program: the layer's active window is deactivated.
  ::Window focused = 0;
  int revert = 0;
  XGetInputFocus(x.display, &focused, &revert);
  if (HandleOfXid(focused) != nullptr || (x.desktopMode && focused == x.desktop)) return;
  if (x.desktopMode) return;
  ApplyingServerState applying;
  if (ActiveWindow() != nullptr) Activate(nullptr, false);
}

POINT X11ScreenPoint(::Window xid, int pointX, int pointY) {
  int scale = x.scale;
  // Integer division rounds towards zero: a point left of the window stays left of it.
  auto down = [scale](int value) { return value >= 0 ? value / scale : -((-value + scale - 1) / scale); };
  if (x.desktopMode) return POINT{down(pointX), down(pointY)};
  X11Window* shown = X11WindowOf(HandleOfXid(xid));
  std::shared_ptr<Window> window = shown ? LookUpWindow(shown->handle) : nullptr;
  if (!window) return POINT{down(pointX), down(pointY)};
  return POINT{window->rectangle.left + shown->part.left + down(pointX),
               window->rectangle.top + shown->part.top + down(pointY)};
}

}  // namespace kwplatform
