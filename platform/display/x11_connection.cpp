// The X11 display's connection: opening it, its atoms and error handling, the table of entry
// points, and the event pump that the message wait drives.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/x11_display.h"
#include "platform/display/x11_state.h"
#include "platform/kernel/exit_status.h"
#include "platform/kernel/time.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

X11Display state;

// Events taken out of order by X11WaitForEvent, delivered before the connection's own.
std::vector<XEvent> heldEvents;

// Protocol errors (a window the window manager destroyed under us, a property too large) are
// part of life on a shared server: they are ignored.
int IgnoreProtocolError(::Display*, XErrorEvent*) { return 0; }

// The server went away: the process ends with the display's failure status. Files of the layer
// are written through to the host as they are written, and committed database pages are
// flushed at each commit, so nothing committed is lost by ending here.
int ConnectionLost(::Display*) {
  const char* name = getenv("DISPLAY");
  fprintf(stderr, "kwrun: the connection to the X display \"%s\" was lost\n", name ? name : "");
  ExitProcess(ExitDisplayFailure);
  return 0;
}

Atom Intern(const char* name) { return XInternAtom(state.display, name, False); }

void InternAtoms() {
  X11Atoms& atoms = state.atoms;
  struct Named {
    Atom* atom;
    const char* name;
  } names[] = {
      {&atoms.wmProtocols, "WM_PROTOCOLS"},
      {&atoms.wmDeleteWindow, "WM_DELETE_WINDOW"},
      {&atoms.wmTakeFocus, "WM_TAKE_FOCUS"},
      {&atoms.wmState, "WM_STATE"},
      {&atoms.wmChangeState, "WM_CHANGE_STATE"},
      {&atoms.netWmName, "_NET_WM_NAME"},
      {&atoms.netWmPid, "_NET_WM_PID"},
      {&atoms.netWmIcon, "_NET_WM_ICON"},
      {&atoms.netWmState, "_NET_WM_STATE"},
      {&atoms.netWmStateModal, "_NET_WM_STATE_MODAL"},
      {&atoms.netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
      {&atoms.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
      {&atoms.netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
      {&atoms.netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
      {&atoms.netWmWindowTypeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
      {&atoms.netWmWindowTypeMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
      {&atoms.netWmWindowTypeDropDown, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
      {&atoms.netActiveWindow, "_NET_ACTIVE_WINDOW"},
      {&atoms.netWorkArea, "_NET_WORKAREA"},
      {&atoms.motifWmHints, "_MOTIF_WM_HINTS"},
      {&atoms.utf8String, "UTF8_STRING"},
      {&atoms.clipboard, "CLIPBOARD"},
      {&atoms.targets, "TARGETS"},
      {&atoms.text, "TEXT"},
      {&atoms.textPlain, "text/plain"},
      {&atoms.textPlainUtf8, "text/plain;charset=utf-8"},
      {&atoms.imagePng, "image/png"},
      {&atoms.imageBmp, "image/bmp"},
      {&atoms.timestamp, "TIMESTAMP"},
      {&atoms.selectionProperty, "KW_SELECTION"},
      {&atoms.incr, "INCR"},
      {&atoms.xdndAware, "XdndAware"},
      {&atoms.xdndEnter, "XdndEnter"},
      {&atoms.xdndPosition, "XdndPosition"},
      {&atoms.xdndStatus, "XdndStatus"},
      {&atoms.xdndLeave, "XdndLeave"},
      {&atoms.xdndDrop, "XdndDrop"},
      {&atoms.xdndFinished, "XdndFinished"},
      {&atoms.xdndSelection, "XdndSelection"},
      {&atoms.xdndActionCopy, "XdndActionCopy"},
      {&atoms.xdndTypeList, "XdndTypeList"},
      {&atoms.uriList, "text/uri-list"},
  };
  for (const Named& named : names) *named.atom = Intern(named.name);
}

// KW_SCALE: an integer factor from 1 to 8; anything else keeps 1.
int ScaleSetting() {
  const char* setting = getenv("KW_SCALE");
  if (setting == nullptr) return 1;
  char* end = nullptr;
  long value = strtol(setting, &end, 10);
  return end != setting && *end == 0 && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

// KW_DESKTOP=WIDTHxHEIGHT asks for desktop mode. The screen is composed in one surface, so
// each side stays within a surface's 4096 pixels, and within what an X window can be once scaled.
bool DesktopSetting(int scale, ScreenSize* size) {
  const char* setting = getenv("KW_DESKTOP");
  int width = 0;
  int height = 0;
  char end = 0;
  if (setting == nullptr || sscanf(setting, "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0)
    return false;
  int largest = std::min(4096, 32767 / scale);
  *size = {std::min(width, largest), std::min(height, largest)};
  return true;
}

ScreenSize X11ScreenSize() {
  if (state.desktopMode) return state.desktopSize;
  return {DisplayWidth(state.display, state.screen) / state.scale,
          DisplayHeight(state.display, state.screen) / state.scale};
}

// The work area the window manager publishes (_NET_WORKAREA of the current desktop), else the
// whole screen; desktop mode's is its whole window.
RECT X11WorkArea() {
  ScreenSize size = X11ScreenSize();
  RECT whole = {0, 0, size.width, size.height};
  if (state.desktopMode) return whole;
  Atom type;
  int format;
  unsigned long count;
  unsigned long remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(state.display, state.root, state.atoms.netWorkArea, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) != Success ||
      data == nullptr)
    return whole;
  RECT area = whole;
  if (format == 32 && count >= 4) {
    const long* values = reinterpret_cast<const long*>(data);
    int scale = state.scale;
    area = RECT{static_cast<LONG>(values[0] / scale), static_cast<LONG>(values[1] / scale),
                static_cast<LONG>((values[0] + values[2]) / scale), static_cast<LONG>((values[1] + values[3]) / scale)};
  }
  XFree(data);
  return area;
}

void X11Beep(UINT) {
  XBell(state.display, 0);
  XFlush(state.display);
}

int X11EventDescriptor() { return ConnectionNumber(state.display); }

bool NextEvent(XEvent* event) {
  if (!heldEvents.empty()) {
    *event = heldEvents.front();
    heldEvents.erase(heldEvents.begin());
    return true;
  }
  if (XPending(state.display) == 0) return false;
  XNextEvent(state.display, event);
  return true;
}

void RememberTime(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      state.lastEventTime = event.xkey.time;
      break;
    case ButtonPress:
    case ButtonRelease:
      state.lastEventTime = event.xbutton.time;
      break;
    case MotionNotify:
      state.lastEventTime = event.xmotion.time;
      break;
    case PropertyNotify:
      state.lastEventTime = event.xproperty.time;
      break;
    default:
      break;
  }
}

bool X11ProcessEvents() {
  // Events are the display thread's: its windows receive them.
  if (state.display == nullptr || std::this_thread::get_id() != state.owner) return false;
  bool changed = false;
  XEvent event;
  // Handling an event, or the end of a batch, may ask the server something, and the reply may
  // bring more events into Xlib's queue, where the wait on the connection would not see them.
  do {
    while (NextEvent(&event)) {
      RememberTime(event);
      // Unknown events, and events of windows that are gone, are ignored.
      if (X11HandleInputEvent(event) || X11HandleWindowEvent(event) || X11HandleSelectionEvent(event) ||
          X11HandleDropEvent(event))
        changed = true;
    }
    X11FinishEventBatch();
  } while (!heldEvents.empty() || XQLength(state.display) > 0);
  return changed;
}

bool OnDisplayThread() { return state.display != nullptr && std::this_thread::get_id() == state.owner; }

// Xlib and this display's state belong to the thread that opened the connection, whose loop
// reads its events: what other threads ask for is not done, so windows that another thread
// makes (a language thread could) stay off the X screen.
template <auto Entry, typename... Arguments>
void OnDisplayThreadOnly(Arguments... arguments) {
  if (OnDisplayThread()) Entry(arguments...);
}

std::shared_ptr<Surface> MakeWindowSurface(int width, int height) {
  return OnDisplayThread() ? X11MakeWindowSurface(width, height) : Surface::Make(width, height);
}

RECT WorkAreaOnDisplayThread() {
  if (OnDisplayThread()) return X11WorkArea();
  ScreenSize size = X11ScreenSize();
  return RECT{0, 0, size.width, size.height};
}

const DisplayDriver x11Driver = {
    "x11",
    OnDisplayThreadOnly<X11CreateWindow, HWND>,
    OnDisplayThreadOnly<X11DestroyWindow, HWND>,
    OnDisplayThreadOnly<X11ShowWindow, HWND>,
    OnDisplayThreadOnly<X11PlaceWindow, HWND>,
    OnDisplayThreadOnly<X11RaiseWindow, HWND>,
    OnDisplayThreadOnly<X11ActivateWindow, HWND>,
    OnDisplayThreadOnly<X11SetTitle, HWND, const std::string&>,
    MakeWindowSurface,
    OnDisplayThreadOnly<X11Flush>,
    OnDisplayThreadOnly<X11SetCursor, HCURSOR>,
    OnDisplayThreadOnly<X11Beep, UINT>,
    OnDisplayThreadOnly<X11ClipboardChanged>,
    X11FetchClipboard,
    X11ScreenSize,
    WorkAreaOnDisplayThread,
    X11EventDescriptor,
    X11ProcessEvents,
};

}  // namespace

X11Display& TheX11Display() { return state; }

X11Window* X11WindowOf(HWND handle) {
  auto found = state.windows.find(handle);
  return found == state.windows.end() ? nullptr : &found->second;
}

HWND HandleOfXid(::Window xid) {
  auto found = state.byXid.find(xid);
  return found == state.byXid.end() ? nullptr : found->second;
}

bool X11WaitForEvent(XEvent* found, int timeoutMs, bool (*matches)(const XEvent&, void*), void* context) {
  uint64_t deadline = MonotonicMilliseconds() + static_cast<uint64_t>(timeoutMs);
  XFlush(state.display);
  for (;;) {
    while (XPending(state.display) > 0) {
      XEvent event;
      XNextEvent(state.display, &event);
      if (matches(event, context)) {
        *found = event;
        return true;
      }
      // Requests to us for the clipboard are answered even while we wait for another program.
      if (X11HandleSelectionEvent(event)) continue;
      heldEvents.push_back(event);
    }
    uint64_t now = MonotonicMilliseconds();
    if (now >= deadline) return false;
    pollfd descriptor = {ConnectionNumber(state.display), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(deadline - now));
  }
}

const DisplayDriver* OpenX11Display(std::string* failure) {
  const char* name = getenv("DISPLAY");
  if (name == nullptr || *name == 0) {
    *failure = "DISPLAY is not set";
    return nullptr;
  }
  XSetErrorHandler(IgnoreProtocolError);
  state.display = XOpenDisplay(name);
  if (state.display == nullptr) {
    *failure = "no X server answers";
    return nullptr;
  }
  XSetIOErrorHandler(ConnectionLost);
  state.owner = std::this_thread::get_id();
  state.screen = DefaultScreen(state.display);
  state.root = RootWindow(state.display, state.screen);
  state.visual = DefaultVisual(state.display, state.screen);
  state.depth = DefaultDepth(state.display, state.screen);
  state.scale = ScaleSetting();
  state.desktopMode = DesktopSetting(state.scale, &state.desktopSize);
  InternAtoms();
  // Held keys repeat as presses alone, so a repeat is told from a new press.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(state.display, True, &detectable);
  state.helper = XCreateSimpleWindow(state.display, state.root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(state.display, state.helper, PropertyChangeMask);
  X11InitialiseDrawing();
  XFlush(state.display);
  return &x11Driver;
}

}  // namespace kwplatform
