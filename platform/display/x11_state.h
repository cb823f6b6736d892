// The X11 display's shared state, for its own files only: the connection, its atoms, and the X
// window of each top-level window of the layer.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/region.h"
#include "platform/display/screen.h"
#include "platform/display/surface.h"
#include "platform/win32.h"

namespace kwplatform {

struct Window;

// How a top-level window appears on X.
enum class X11WindowKind {
  Managed,   // decorated by the window manager; the X window shows the part inside the caption and frame
  Bare,      // managed without decorations: the layer draws the whole window (a plain box)
  Override,  // override-redirect, above its owner: menus, drop-down lists, captionless tool windows
};

struct X11Window {
  HWND handle = nullptr;
  ::Window xid = 0;
  X11WindowKind kind = X11WindowKind::Managed;
  RECT part = {};       // the part of the layer's window the X window shows (window coordinates)
  RECT placed = {};     // the X window's geometry last asked for or reported (root, X pixels)
  bool mapped = false;  // mapped by us (the window manager may still withdraw or iconify it)
  bool iconic = false;  // iconified, as the window manager last said
  HWND transientFor = nullptr;
  bool exposedAll = false;  // the whole X window must be sent again
};

struct X11Atoms {
  Atom wmProtocols, wmDeleteWindow, wmTakeFocus, wmState, wmChangeState, netWmName, netWmPid, netWmIcon, netWmState,
      netWmStateModal, netWmStateHidden, netWmWindowType, netWmWindowTypeNormal, netWmWindowTypeDialog,
      netWmWindowTypeUtility, netWmWindowTypeMenu, netWmWindowTypeDropDown, netActiveWindow, netWorkArea, motifWmHints,
      utf8String, clipboard, targets, text, textPlain, textPlainUtf8, imagePng, imageBmp, timestamp, selectionProperty,
      incr, xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished, xdndSelection,
      xdndActionCopy, xdndTypeList, uriList;
};

struct X11Display {
  ::Display* display = nullptr;
  int screen = 0;
  ::Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  bool directPixels = false;  // 32 bits per pixel, 0x00RRGGBB: the layer's own layout
  bool shm = false;           // MIT-SHM works with this server
  int scale = 1;
  bool desktopMode = false;
  ScreenSize desktopSize = {0, 0};
  ::Window desktop = 0;   // desktop mode's one window
  Region desktopChanges;  // desktop mode: screen parts to compose and send again
  ::Window helper = 0;    // never mapped: owns the clipboard selection
  std::thread::id owner;  // the thread that opened the display and reads its events
  X11Atoms atoms = {};
  GC gc = nullptr;
  Time lastEventTime = CurrentTime;
  std::map<HWND, X11Window> windows;
  std::map<::Window, HWND> byXid;
  HWND activeAsked = nullptr;   // the window we last asked the window manager to activate
  ::Window pointerGrab = 0;     // the open menu that holds the pointer
  int applyingServerState = 0;  // nonzero while the layer applies what the server reported
};

X11Display& TheX11Display();

// The top-level window shown by an X window, with its record; null when none.
X11Window* X11WindowOf(HWND handle);
HWND HandleOfXid(::Window xid);

// Windows: the geometry of an X window for a layer window, mapping and configuration.
void X11CreateWindow(HWND handle);
void X11DestroyWindow(HWND handle);
void X11ShowWindow(HWND handle);
void X11PlaceWindow(HWND handle);
void X11RaiseWindow(HWND handle);
void X11ActivateWindow(HWND handle);
void X11SetTitle(HWND handle, const std::string& title);
// WM_CLASS, _NET_WM_PID and the application's icon on one of our X windows; the application's
// name (the program it runs as, else the engine).
void X11SetIdentity(::Window xid);
const std::string& X11ApplicationName();
// Window events: configuration, mapping, state, focus, exposure and the window manager's messages.
bool X11HandleWindowEvent(const XEvent& event);
// After a batch of events: what only the whole batch tells (focus gone to another program).
void X11FinishEventBatch();
// Where a point of an X window lies on the layer's screen.
POINT X11ScreenPoint(::Window xid, int x, int y);

// Drawing.
void X11Flush();
void X11InitialiseDrawing();
// A window's surface, in shared memory when that saves a copy at each flush.
std::shared_ptr<Surface> X11MakeWindowSurface(int width, int height);

// Input: pointer and keyboard events into the layer's input path.
bool X11HandleInputEvent(const XEvent& event);
void X11SetCursor(HCURSOR cursor);
// Gives a new X window the cursor shown.
void X11ApplyCursor(::Window xid);

// Clipboard and dropped files.
void X11ClipboardChanged();
bool X11FetchClipboard();
bool X11HandleSelectionEvent(const XEvent& event);
bool X11HandleDropEvent(const XEvent& event);
void X11AcceptDrops(::Window xid);

// Waits up to timeoutMs for an event matching the predicate, keeping the others queued in
// order; false on time-out.
bool X11WaitForEvent(XEvent* found, int timeoutMs, bool (*matches)(const XEvent&, void*), void* context);

}  // namespace kwplatform
