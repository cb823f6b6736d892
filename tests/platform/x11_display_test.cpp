// The X11 display under a private Xvfb with openbox: windows as managed X windows, pixels that
// reach the server, the window manager's moves and close button, input from the server
// (xdotool), the clipboard with xclip, and files dropped by an XDND source.
// GoogleTest before Xlib, whose macros (None, Bool) its headers do not survive.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display_driver.h"
#include "platform/display/x11_state.h"
#include "platform/kernel/code_page.h"
#include "platform/testing/testing.h"
#include "platform/user/clipboard.h"
#include "platform/user/focus.h"
#include "platform/win32.h"
#include "x_server.h"

namespace {

xtest::XServer server;
Display* viewer = nullptr;  // the test's own connection, as another X program

class XEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(server.Start(1024, 768, true)) << "Xvfb and openbox must be installed (tools/setup.sh)";
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("KW_DISPLAY", "x11", 1);
    kwplatform::ChooseDisplay();
    ASSERT_STREQ(kwplatform::Display().name, "x11");
    viewer = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(viewer, nullptr);
  }
  void TearDown() override {
    if (viewer) XCloseDisplay(viewer);
    server.Stop();
  }
};
const testing::Environment* environment = testing::AddGlobalTestEnvironment(new XEnvironment);

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received> received;
COLORREF paintColour = RGB(200, 40, 40);

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back({window, message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(paintColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    RECT square = {10, 10, 60, 40};
    FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOutA(dc, 70, 12, "Pixels", 6);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_CLOSE) return 0;  // closing is the test's business
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* RecordingClass() {
  static bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Recording;
    windowClass.lpszClassName = "XRecording";
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(32512));
    return RegisterClassA(&windowClass) != 0;
  }();
  return registered ? "XRecording" : nullptr;
}

// Runs the message loop until the condition holds (false after a few seconds).
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd descriptor = {ConnectionNumber(kwplatform::TheX11Display().display), POLLIN, 0};
    poll(&descriptor, 1, 10);
  }
}

bool Got(HWND window, UINT message) {
  for (const Received& item : received)
    if (item.window == window && item.message == message) return true;
  return false;
}

const Received* Last(HWND window, UINT message) {
  for (auto item = received.rbegin(); item != received.rend(); ++item)
    if (item->window == window && item->message == message) return &*item;
  return nullptr;
}

::Window XidOf(HWND window) {
  kwplatform::X11Window* shown = kwplatform::X11WindowOf(window);
  return shown ? shown->xid : 0;
}

bool Viewable(HWND window) {
  ::Window xid = XidOf(window);
  XWindowAttributes attributes;
  return xid != 0 && XGetWindowAttributes(viewer, xid, &attributes) && attributes.map_state == IsViewable;
}

POINT RootPosition(::Window xid) {
  int x = 0, y = 0;
  ::Window child;
  XTranslateCoordinates(viewer, xid, DefaultRootWindow(viewer), 0, 0, &x, &y, &child);
  return POINT{x, y};
}

std::string Property(::Window xid, const char* name, Atom* typeOut = nullptr) {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(viewer, xid, XInternAtom(viewer, name, False), 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &remaining, &data) == Success &&
      data) {
    size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    value.assign(reinterpret_cast<char*>(data), count * unit);
    XFree(data);
  }
  if (typeOut) *typeOut = type;
  return value;
}

class X11DisplayTest : public testing::Test {
 protected:
  void SetUp() override { received.clear(); }
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
    PumpUntil([] { return false; }, 50);
  }
  // A shown, painted, managed window with a caption, its client area at (x, y).
  HWND Open(const char* title, int x, int y, int width, int height, DWORD style = WS_OVERLAPPEDWINDOW) {
    RECT bounds = {x, y, x + width, y + height};
    AdjustWindowRectEx(&bounds, style, FALSE, 0);
    HWND window =
        CreateWindowExA(0, RecordingClass(), title, style, bounds.left, bounds.top, bounds.right - bounds.left,
                        bounds.bottom - bounds.top, nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    EXPECT_TRUE(PumpUntil([&] { return Viewable(window); }, 15000)) << "the window appears on the X screen";
    return window;
  }
  std::vector<HWND> windows_;
};

TEST_F(X11DisplayTest, AWindowIsAManagedXWindowWithItsNamesAndPlace) {
  HWND window = Open("Caf\xE9 window", 100, 120, 300, 200);
  ::Window xid = XidOf(window);
  EXPECT_EQ(Property(xid, "_NET_WM_NAME"), "Caf\xC3\xA9 window") << "the title in UTF-8";
  long pid = 0;
  std::string pidBytes = Property(xid, "_NET_WM_PID");
  ASSERT_EQ(pidBytes.size(), sizeof(long));
  memcpy(&pid, pidBytes.data(), sizeof pid);
  EXPECT_EQ(pid, getpid());
  XClassHint hint;
  ASSERT_TRUE(XGetClassHint(viewer, xid, &hint));
  EXPECT_STREQ(hint.res_name, "x11_display_tests");
  XFree(hint.res_name);
  XFree(hint.res_class);
  // The X window is the client area, where the layer's rectangle puts it, decorated around it.
  XWindowAttributes attributes;
  XGetWindowAttributes(viewer, xid, &attributes);
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 200);
  POINT root = RootPosition(xid);
  POINT client = {0, 0};
  ClientToScreen(window, &client);
  EXPECT_EQ(root.x, client.x);
  EXPECT_EQ(root.y, client.y);
  EXPECT_EQ(client.x, 100);
  EXPECT_EQ(client.y, 120);
}

// Each kind of frame asks the window manager for what it offers: resizing only with a sizing
// frame, a close button only with a system menu, owned windows as transient dialogs of their
// owner (modal while the owner is disabled), tool windows as utility windows, and owned
// captionless popups as override-redirect windows the window manager leaves alone.
TEST_F(X11DisplayTest, FrameKindsBecomeTheMatchingWindowManagerHints) {
  HWND owner = Open("Owner", 40, 40, 200, 120);
  constexpr DWORD Dialog = WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
  struct Case {
    const char* what;
    DWORD style, exStyle;
    bool owned, ownerDisabled;
    bool resizable, closable;
    const char* type;
    bool transient, modal, overrideRedirect;
  } cases[] = {
      {"a document window", WS_OVERLAPPEDWINDOW, 0, false, false, true, true, "_NET_WM_WINDOW_TYPE_NORMAL", false,
       false, false},
      {"a dialog frame", Dialog, WS_EX_DLGMODALFRAME, false, false, false, true, "_NET_WM_WINDOW_TYPE_NORMAL", false,
       false, false},
      {"no close box", WS_CAPTION | WS_THICKFRAME, 0, false, false, true, false, "_NET_WM_WINDOW_TYPE_NORMAL", false,
       false, false},
      {"a modal dialog", Dialog, WS_EX_DLGMODALFRAME, true, true, false, true, "_NET_WM_WINDOW_TYPE_DIALOG", true, true,
       false},
      {"a floating tool window", WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, true, false, false, true,
       "_NET_WM_WINDOW_TYPE_UTILITY", true, false, false},
      {"an owned popup", WS_POPUP | WS_BORDER, 0, true, false, false, false, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", false,
       false, true},
  };
  auto atom = [](const char* name) { return XInternAtom(viewer, name, False); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ownerDisabled) EnableWindow(owner, FALSE);
    HWND window = CreateWindowExA(c.exStyle, RecordingClass(), c.what, c.style, 300, 200, 220, 140,
                                  c.owned ? owner : nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    ::Window xid = XidOf(window);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(viewer, xid, &attributes));
    EXPECT_EQ(attributes.override_redirect != 0, c.overrideRedirect);
    std::string type = Property(xid, "_NET_WM_WINDOW_TYPE");
    ASSERT_EQ(type.size(), sizeof(long));
    EXPECT_EQ(*reinterpret_cast<const long*>(type.data()), static_cast<long>(atom(c.type)));
    if (!c.overrideRedirect) {
      XSizeHints hints = {};
      long supplied = 0;
      ASSERT_TRUE(XGetWMNormalHints(viewer, xid, &hints, &supplied));
      bool fixed = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                   hints.min_height == hints.max_height;
      EXPECT_EQ(!fixed, c.resizable);
      // _MOTIF_WM_HINTS: flags, functions (resize 2, close 32), decorations.
      std::string motif = Property(xid, "_MOTIF_WM_HINTS");
      ASSERT_GE(motif.size(), 3 * sizeof(long));
      long functions = reinterpret_cast<const long*>(motif.data())[1];
      EXPECT_EQ((functions & 2) != 0, c.resizable);
      EXPECT_EQ((functions & 32) != 0, c.closable);
      ::Window transientFor = 0;
      EXPECT_EQ(XGetTransientForHint(viewer, xid, &transientFor) != 0 && transientFor == XidOf(owner), c.transient);
      std::string states = Property(xid, "_NET_WM_STATE");
      bool modal = false;
      for (size_t at = 0; at + sizeof(long) <= states.size(); at += sizeof(long))
        modal |= *reinterpret_cast<const long*>(states.data() + at) == static_cast<long>(atom("_NET_WM_STATE_MODAL"));
      EXPECT_EQ(modal, c.modal);
    }
    DestroyWindow(window);
    EnableWindow(owner, TRUE);
  }
}

// The window manager activates what a person clicks: the layer's active window and keyboard
// focus follow (WM_ACTIVATE, WM_SETFOCUS), the application's own activation reaches the window
// manager, and focus given to another program deactivates the layer's window.
TEST_F(X11DisplayTest, ActivationAndFocusFollowTheWindowManager) {
  HWND first = Open("First", 60, 80, 200, 120);
  HWND second = Open("Second", 400, 80, 200, 120);
  auto managerActive = [&] {
    std::string value = Property(DefaultRootWindow(viewer), "_NET_ACTIVE_WINDOW");
    return value.size() == sizeof(long) ? static_cast<::Window>(*reinterpret_cast<const long*>(value.data())) : 0;
  };
  // The window opened last is active once the window manager has settled.
  EXPECT_TRUE(PumpUntil([&] { return managerActive() == XidOf(second) && kwplatform::ActiveWindow() == second; }));
  SetActiveWindow(first);
  EXPECT_TRUE(PumpUntil([&] { return managerActive() == XidOf(first) && kwplatform::ActiveWindow() == first; }))
      << "the application's activation";
  received.clear();
  ASSERT_TRUE(xtest::RunTool(server.Name(), {"xdotool", "mousemove", "450", "120", "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return kwplatform::ActiveWindow() == second && GetFocus() == second; }));
  const Received* lost = Last(first, WM_ACTIVATE);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(LOWORD(lost->wParam), WA_INACTIVE);
  const Received* gained = Last(second, WM_ACTIVATE);
  ASSERT_NE(gained, nullptr);
  EXPECT_NE(LOWORD(gained->wParam), WA_INACTIVE);
  EXPECT_TRUE(Got(second, WM_SETFOCUS));
  EXPECT_TRUE(PumpUntil([&] { return managerActive() == XidOf(second); }));

  // Another program's window opens and takes the focus: no window of the layer stays active.
  received.clear();
  ::Window other = XCreateSimpleWindow(viewer, DefaultRootWindow(viewer), 700, 400, 100, 80, 0, 0, 0xFFFFFF);
  XStoreName(viewer, other, "Another program");
  XMapWindow(viewer, other);
  XSync(viewer, False);
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(viewer, other, &attributes) && attributes.map_state == IsViewable;
  }));
  XSetInputFocus(viewer, other, RevertToParent, CurrentTime);
  XSync(viewer, False);
  EXPECT_TRUE(PumpUntil([&] { return kwplatform::ActiveWindow() == nullptr; })) << "deactivated";
  const Received* left = Last(second, WM_ACTIVATE);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(LOWORD(left->wParam), WA_INACTIVE);
  XDestroyWindow(viewer, other);
  XSync(viewer, False);
}

// MessageBeep rings the X bell; the screen is the X screen, and the work area what the window
// manager leaves free of panels (a dock along the bottom here).
TEST_F(X11DisplayTest, TheBellScreenAndWorkAreaAreTheServers) {
  Display* listener = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(listener, nullptr);
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  ASSERT_TRUE(XkbQueryExtension(listener, &opcode, &eventBase, &errorBase, &major, &minor));
  XkbSelectEvents(listener, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(listener, False);
  MessageBeep(MB_OK);
  bool rang = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!rang && std::chrono::steady_clock::now() < deadline) {
    while (!rang && XPending(listener)) {
      XEvent event;
      XNextEvent(listener, &event);
      rang = event.type == eventBase && reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type == XkbBellNotify;
    }
    pollfd descriptor = {ConnectionNumber(listener), POLLIN, 0};
    if (!rang) poll(&descriptor, 1, 20);
  }
  XCloseDisplay(listener);
  EXPECT_TRUE(rang) << "the X bell rang";

  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // A panel 40 pixels high along the bottom of the screen, as a desktop's task bar is.
  ::Window dock = XCreateSimpleWindow(viewer, DefaultRootWindow(viewer), 0, 728, 1024, 40, 0, 0, 0x808080);
  Atom dockType = XInternAtom(viewer, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(viewer, dock, XInternAtom(viewer, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dockType), 1);
  long strut[4] = {0, 0, 0, 40};
  XChangeProperty(viewer, dock, XInternAtom(viewer, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), 4);
  XMapWindow(viewer, dock);
  XSync(viewer, False);
  RECT area = {};
  EXPECT_TRUE(PumpUntil([&] {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area.bottom == 728;
  })) << "the work area ends at "
      << area.bottom;
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 1024);
  XDestroyWindow(viewer, dock);
  XSync(viewer, False);
  PumpUntil([&] {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area.bottom == 768;
  });
}

// KW_SCALE: each pixel of the layer shows as a square of X pixels, and a click maps back to the
// layer's pixel; what the application sees does not change.
TEST_F(X11DisplayTest, AScaledWindowShowsSquaresAndMapsClicksBack) {
  kwplatform::TheX11Display().scale = 2;
  paintColour = RGB(250, 250, 250);
  HWND window = Open("Scaled", 50, 40, 120, 80);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 120) << "the application's own size";
  ::Window xid = XidOf(window);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(viewer, xid, &attributes));
  EXPECT_EQ(attributes.width, 240);
  EXPECT_EQ(attributes.height, 160);
  POINT root = RootPosition(xid);
  EXPECT_EQ(root.x, 100);
  EXPECT_EQ(root.y, 80);
  // The black square the window paints at (10, 10)-(60, 40), doubled; the background beside it.
  EXPECT_TRUE(PumpUntil([&] {
    XImage* image = XGetImage(viewer, xid, 0, 0, 240, 160, AllPlanes, ZPixmap);
    if (!image) return false;
    bool same = (XGetPixel(image, 20, 20) & 0xFFFFFF) == 0 && (XGetPixel(image, 119, 79) & 0xFFFFFF) == 0 &&
                (XGetPixel(image, 120, 80) & 0xFFFFFF) == 0xFAFAFA && (XGetPixel(image, 19, 19) & 0xFFFFFF) == 0xFAFAFA;
    XDestroyImage(image);
    return same;
  }));
  received.clear();
  ASSERT_TRUE(xtest::RunTool(
      server.Name(), {"xdotool", "mousemove", std::to_string(root.x + 61), std::to_string(root.y + 41), "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return Got(window, WM_LBUTTONUP); }));
  const Received* press = Last(window, WM_LBUTTONDOWN);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(LOWORD(press->lParam), 30);
  EXPECT_EQ(HIWORD(press->lParam), 20);
  DestroyWindow(window);
  windows_.clear();
  kwplatform::TheX11Display().scale = 1;
  paintColour = RGB(200, 40, 40);
}

// The cursor the server shows over a window: a standard cursor is the cursor font's matching
// shape (the I-beam is the font's xterm shape), an application's cursor its own planes with
// its hot spot.
TEST_F(X11DisplayTest, CursorsAreTheFontsShapesAndTheApplicationsPlanes) {
  int eventBase = 0, errorBase = 0;
  ASSERT_TRUE(XFixesQueryExtension(viewer, &eventBase, &errorBase));
  struct Shown {
    int width = 0, height = 0, hotX = -1, hotY = -1;
    std::vector<unsigned long> pixels;
    bool operator==(const Shown&) const = default;
  };
  auto shown = [] {
    Shown look;
    if (XFixesCursorImage* image = XFixesGetCursorImage(viewer)) {
      look = {image->width, image->height, image->xhot, image->yhot,
              std::vector<unsigned long>(image->pixels, image->pixels + image->width * image->height)};
      XFree(image);
    }
    return look;
  };
  // The font's xterm shape as another program shows it, over a window of its own (left where it
  // is put, not placed by the window manager).
  ::Window other = XCreateSimpleWindow(viewer, DefaultRootWindow(viewer), 700, 500, 100, 80, 0, 0, 0xFFFFFF);
  XSetWindowAttributes unmanaged = {};
  unmanaged.override_redirect = True;
  XChangeWindowAttributes(viewer, other, CWOverrideRedirect, &unmanaged);
  Cursor xterm = XCreateFontCursor(viewer, XC_xterm);
  XDefineCursor(viewer, other, xterm);
  XMapWindow(viewer, other);
  XSync(viewer, False);
  PumpUntil([&] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(viewer, other, &attributes) && attributes.map_state == IsViewable;
  });
  ASSERT_TRUE(xtest::RunTool(server.Name(), {"xdotool", "mousemove", "750", "540"}));
  Shown fontShape;
  ASSERT_TRUE(PumpUntil([&] {
    fontShape = shown();
    return fontShape.width > 0;
  }));

  HWND window = Open("Cursors", 100, 100, 200, 150);
  ASSERT_TRUE(xtest::RunTool(server.Name(), {"xdotool", "mousemove", "150", "150"}));
  PumpUntil([&] { return Got(window, WM_MOUSEMOVE); });
  SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_TRUE(PumpUntil([&] { return shown() == fontShape; })) << "the I-beam is the font's xterm shape";

  // 32 x 32, hot spot (5, 7): a black square at (4, 4), a white one at (20, 20), the rest clear.
  std::vector<BYTE> andPlane(32 * 4, 0xFF), xorPlane(32 * 4, 0x00);
  for (int row = 4; row < 12; row++) {
    andPlane[static_cast<size_t>(row) * 4] = 0xF0;
    andPlane[static_cast<size_t>(row) * 4 + 1] = 0x0F;
  }
  for (int row = 20; row < 28; row++) {
    andPlane[static_cast<size_t>(row) * 4 + 2] = 0xF0;
    andPlane[static_cast<size_t>(row) * 4 + 3] = 0x0F;
    xorPlane[static_cast<size_t>(row) * 4 + 2] = 0x0F;
    xorPlane[static_cast<size_t>(row) * 4 + 3] = 0xF0;
  }
  HCURSOR own = CreateCursor(nullptr, 5, 7, 32, 32, andPlane.data(), xorPlane.data());
  ASSERT_NE(own, nullptr);
  SetCursor(own);
  Shown applications;
  EXPECT_TRUE(PumpUntil([&] {
    applications = shown();
    return applications.width == 32 && applications.hotX == 5;
  }));
  EXPECT_EQ(applications.height, 32);
  EXPECT_EQ(applications.hotY, 7);
  auto at = [&](int x, int y) {
    return applications.pixels.empty() ? 0ul : applications.pixels[y * 32 + x] & 0xFFFFFFFF;
  };
  EXPECT_EQ(at(6, 6), 0xFF000000ul) << "black";
  EXPECT_EQ(at(22, 22), 0xFFFFFFFFul) << "white";
  EXPECT_EQ(at(0, 0) >> 24, 0ul) << "clear";
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  PumpUntil([&] { return false; }, 50);
  DestroyCursor(own);
  XDestroyWindow(viewer, other);
  XFreeCursor(viewer, xterm);
  XSync(viewer, False);
}

// Through a large window's own shared segment, through the transfer segment (a small window),
// and in requests.
TEST_F(X11DisplayTest, PaintedPixelsReachTheServerExactly) {
  struct Case {
    const char* what;
    bool shared;
    int width, height;
    COLORREF colour;
  } cases[] = {
      {"the window's own segment", true, 400, 300, RGB(90, 160, 60)},
      {"the transfer segment", true, 240, 160, RGB(200, 40, 40)},
      {"requests", false, 240, 160, RGB(30, 140, 220)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kwplatform::TheX11Display().shm = c.shared && XShmQueryExtension(viewer);
    paintColour = c.colour;
    HWND window = Open("Pixels", 50, 60, c.width, c.height);
    CreateWindowExA(0, "BUTTON", "Push me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 90, 26, window, nullptr,
                    nullptr, nullptr);
    CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "Some text", WS_CHILD | WS_VISIBLE, 20, 100, 200, 24, window, nullptr,
                    nullptr, nullptr);
    ::Window xid = XidOf(window);
    ASSERT_TRUE(PumpUntil([&] {
      XImage* image = XGetImage(viewer, xid, 0, 0, static_cast<unsigned>(c.width), static_cast<unsigned>(c.height),
                                AllPlanes, ZPixmap);
      if (!image) return false;
      bool same = true;
      for (int y = 0; y < c.height && same; y++)
        for (int x = 0; x < c.width && same; x++) {
          uint32_t pixel = 0;
          kwtesting::ReadWindowPixel(window, x, y, &pixel);
          same = (XGetPixel(image, x, y) & 0xFFFFFF) == pixel;
        }
      XDestroyImage(image);
      return same;
    })) << "every pixel of the client area on X equals the layer's";
    // The X screen as a person sees it, frame and all: x11_window.png beside the test program.
    if (c.width == 240 && c.shared)
      xtest::RunTool(server.Name(), {"import", "-window", "root", "-crop", "340x260+20+10", "x11_window.png"});
    DestroyWindow(window);
    windows_.clear();
  }
  kwplatform::TheX11Display().shm = XShmQueryExtension(viewer);
}

TEST_F(X11DisplayTest, TheWindowManagersMovesAndSizesReachTheWindow) {
  HWND window = Open("Moved", 100, 100, 200, 150, WS_OVERLAPPEDWINDOW);
  RECT before;
  GetWindowRect(window, &before);
  received.clear();
  // Another program (a person dragging the frame) asks the window manager to move and size it.
  XMoveResizeWindow(viewer, XidOf(window), 300, 250, 260, 180);
  XFlush(viewer);
  ASSERT_TRUE(PumpUntil([&] {
    POINT client = {0, 0};
    ClientToScreen(window, &client);
    RECT area;
    GetClientRect(window, &area);
    return area.right == 260 && area.bottom == 180 && Got(window, WM_MOVE) && Got(window, WM_SIZE);
  })) << "WM_MOVE and WM_SIZE follow what X shows";
  RECT after;
  GetWindowRect(window, &after);
  POINT root = RootPosition(XidOf(window));
  POINT client = {0, 0};
  ClientToScreen(window, &client);
  EXPECT_EQ(client.x, root.x);
  EXPECT_EQ(client.y, root.y);
  // The layer's own frame stays around what X shows.
  EXPECT_EQ((after.right - after.left) - 260, (before.right - before.left) - 200);
  // And the application's own move reaches X.
  MoveWindow(window, 20, 30, after.right - after.left, after.bottom - after.top, TRUE);
  ASSERT_TRUE(PumpUntil([&] {
    POINT now = RootPosition(XidOf(window));
    POINT expected = {0, 0};
    ClientToScreen(window, &expected);
    return now.x == expected.x && now.y == expected.y;
  }));
}

TEST_F(X11DisplayTest, TheCloseButtonSendsCloseAndMinimisingComesBack) {
  HWND window = Open("Closing", 60, 60, 200, 120);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XidOf(window);
  event.xclient.message_type = XInternAtom(viewer, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(viewer, "WM_DELETE_WINDOW", False));
  XSendEvent(viewer, XidOf(window), False, NoEventMask, &event);
  XFlush(viewer);
  EXPECT_TRUE(PumpUntil([&] { return Got(window, WM_CLOSE); })) << "the window manager's close button";
  EXPECT_TRUE(IsWindow(window)) << "the procedure refused to close";
  // Minimised by the window manager: the layer's window is minimised; restored the same way.
  XIconifyWindow(viewer, XidOf(window), DefaultScreen(viewer));
  XFlush(viewer);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(window) != FALSE; }));
  ShowWindow(window, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(window); })) << "restored by the application";
}

// What the application does to its windows reaches the window manager: hidden and shown again,
// raised above another window (the screen shows its pixels where they overlap), minimised to
// an icon.
TEST_F(X11DisplayTest, HidingRaisingAndMinimisingByTheApplicationReachX) {
  paintColour = RGB(20, 120, 220);
  HWND lower = Open("Lower", 100, 100, 200, 150);
  paintColour = RGB(230, 200, 20);
  HWND upper = Open("Upper", 200, 180, 200, 150);
  auto screenAt = [](int x, int y) {
    XImage* image = XGetImage(viewer, DefaultRootWindow(viewer), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image) XDestroyImage(image);
    return pixel;
  };
  // (250, 220) lies inside both client areas, clear of the black square each paints.
  EXPECT_TRUE(PumpUntil([&] { return screenAt(250, 220) == 0xE6C814; })) << "the window opened last on top";

  ShowWindow(upper, SW_HIDE);
  EXPECT_TRUE(PumpUntil([&] { return !Viewable(upper) && screenAt(250, 220) == 0x1478DC; })) << "hidden";
  ShowWindow(upper, SW_SHOWNA);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(upper) && screenAt(250, 220) == 0xE6C814; })) << "shown again";

  SetForegroundWindow(lower);
  EXPECT_TRUE(PumpUntil([&] { return screenAt(250, 220) == 0x1478DC; })) << "raised by the application";

  ShowWindow(lower, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] {
    std::string state = Property(XidOf(lower), "WM_STATE");
    return state.size() >= sizeof(long) && *reinterpret_cast<const long*>(state.data()) == IconicState;
  })) << "an icon for the window manager";
  EXPECT_TRUE(PumpUntil([&] { return screenAt(250, 220) == 0xE6C814; }));
  ShowWindow(lower, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(lower); }));
  paintColour = RGB(200, 40, 40);
}

TEST_F(X11DisplayTest, PointerAndKeysFromTheServerArriveAsWin32Input) {
  HWND window = Open("Input", 200, 200, 300, 200);
  PumpUntil([&] { return kwplatform::ActiveWindow() == window; });
  SetFocus(window);
  received.clear();
  std::string display = server.Name();
  ASSERT_TRUE(xtest::RunTool(display, {"xdotool", "mousemove", "250", "230", "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return Got(window, WM_LBUTTONUP); }));
  const Received* press = Last(window, WM_LBUTTONDOWN);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(LOWORD(press->lParam), 50) << "client coordinates";
  EXPECT_EQ(HIWORD(press->lParam), 30);
  ASSERT_TRUE(xtest::RunTool(display, {"xdotool", "click", "--repeat", "2", "--delay", "50", "1"}));
  EXPECT_TRUE(PumpUntil([&] { return Got(window, WM_LBUTTONDBLCLK); })) << "a double click of a CS_DBLCLKS class";
  ASSERT_TRUE(xtest::RunTool(display, {"xdotool", "click", "4", "click", "5"}));
  ASSERT_TRUE(PumpUntil([&] { return Got(window, WM_MOUSEWHEEL); }));
  EXPECT_EQ(static_cast<short>(HIWORD(Last(window, WM_MOUSEWHEEL)->wParam)), -WHEEL_DELTA);
  received.clear();
  // The keyboard has a key for é, as a French or German one would (a typing tool would
  // otherwise map one only for the moment of its press).
  KeySym eacute = XStringToKeysym("eacute");
  int firstCode = 0, lastCode = 0;
  XDisplayKeycodes(viewer, &firstCode, &lastCode);
  XChangeKeyboardMapping(viewer, lastCode - 1, 1, &eacute, 1);
  XSync(viewer, False);
  ASSERT_TRUE(xtest::RunTool(display, {"xdotool", "type", "--delay", "20", "aZ\xC3\xA9"}));
  ASSERT_TRUE(PumpUntil([&] {
    int characters = 0;
    for (const Received& item : received) characters += item.message == WM_CHAR;
    return characters >= 3;
  }));
  std::string typed;
  for (const Received& item : received)
    if (item.message == WM_CHAR) typed.push_back(static_cast<char>(item.wParam));
  EXPECT_EQ(typed, "aZ\xE9") << "characters in code page 1252";
  // A Japanese keyboard's kana key, with code page 932: the character's two bytes, lead first.
  KeySym kana = XStringToKeysym("kana_A");
  XChangeKeyboardMapping(viewer, lastCode - 3, 1, &kana, 1);
  XSync(viewer, False);
  ASSERT_TRUE(kwplatform::SelectAnsiCodePage(932));
  received.clear();
  ASSERT_TRUE(xtest::RunTool(display, {"xdotool", "key", "kana_A"}));
  ASSERT_TRUE(PumpUntil([&] { return Got(window, WM_KEYUP); }));
  typed.clear();
  for (const Received& item : received)
    if (item.message == WM_CHAR) typed.push_back(static_cast<char>(item.wParam));
  kwplatform::SelectAnsiCodePage(1252);
  EXPECT_EQ(typed, "\x83\x41") << "katakana A in code page 932";
  received.clear();
  ASSERT_TRUE(xtest::RunTool(display, {"xdotool", "key", "Left"}));
  ASSERT_TRUE(PumpUntil([&] { return Got(window, WM_KEYUP); }));
  const Received* key = Last(window, WM_KEYDOWN);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->wParam, static_cast<WPARAM>(VK_LEFT));
  EXPECT_EQ((key->lParam >> 16) & 0xFF, 0x4B) << "scan code";
  EXPECT_TRUE(key->lParam & (1 << 24)) << "an extended key";

  // A held key repeats: its second press says the key was down already. A key whose symbol
  // the layer does not know (a media key) is ignored, and the next key arrives as usual.
  KeySym media = XStringToKeysym("XF86AudioPlay");
  XChangeKeyboardMapping(viewer, lastCode - 2, 1, &media, 1);
  // The server repeats a held key after 100 ms, every 20 ms.
  XkbSetAutoRepeatRate(viewer, XkbUseCoreKbd, 100, 20);
  XSync(viewer, False);
  received.clear();
  ASSERT_TRUE(xtest::RunTool(
      display, {"xdotool", "keydown", "b", "sleep", "0.2", "keyup", "b", "key", "XF86AudioPlay", "key", "c"}));
  ASSERT_TRUE(PumpUntil([&] {
    const Received* up = Last(window, WM_KEYUP);
    return up && up->wParam == 'C';
  }));
  std::vector<std::pair<WPARAM, bool>> downs;
  for (const Received& item : received)
    if (item.message == WM_KEYDOWN) downs.emplace_back(item.wParam, (item.lParam & (1 << 30)) != 0);
  // The first press, then the repeats (however many the server made), then the next key.
  ASSERT_GE(downs.size(), 3u);
  EXPECT_EQ(downs.front(), (std::pair<WPARAM, bool>{'B', false}));
  for (size_t index = 1; index + 1 < downs.size(); index++)
    EXPECT_EQ(downs[index], (std::pair<WPARAM, bool>{'B', true})) << "repeat " << index;
  EXPECT_EQ(downs.back(), (std::pair<WPARAM, bool>{'C', false}));
}

TEST_F(X11DisplayTest, ClipboardTextAndPicturesGoBothWaysWithXclip) {
  HWND window = Open("Clipboard", 80, 80, 120, 80);
  std::string display = server.Name();
  ASSERT_TRUE(kwplatform::PutClipboardText(window,
                                           "Stra\xDF"
                                           "e\r\nzwei"));
  ASSERT_TRUE(PumpUntil([&] { return true; }));
  // Pasted twice: what was pasted once stays on the clipboard. xclip asks while the layer
  // answers: the layer's loop must run meanwhile.
  for (int paste = 0; paste < 2; paste++) {
    std::string pasted;
    std::atomic<bool> done{false};
    std::thread reader([&] {
      xtest::RunTool(display, {"xclip", "-o", "-selection", "clipboard"}, &pasted);
      done = true;
    });
    PumpUntil([&] { return done.load(); }, 5000);
    reader.join();
    EXPECT_EQ(pasted,
              "Stra\xC3\x9F"
              "e\nzwei")
        << "UTF-8 with line feeds, paste " << paste;
  }

  Atom selection = XInternAtom(viewer, "CLIPBOARD", False);
  ::Window ours = XGetSelectionOwner(viewer, selection);
  ASSERT_TRUE(xtest::RunTool(display, {"xclip", "-i", "-selection", "clipboard"}, nullptr, "\xE2\x82\xAC 5\nok"));
  // xclip takes the selection from the background once it has read its input.
  ASSERT_TRUE(PumpUntil([&] { return XGetSelectionOwner(viewer, selection) != ours; }));
  std::string text;
  ASSERT_TRUE(kwplatform::ReadClipboardText(window, &text));
  EXPECT_EQ(text, "\x80 5\r\nok") << "the euro sign in code page 1252, CR LF";

  // A picture: a 3 x 2 DIB goes out as PNG and comes back.
  const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  std::vector<unsigned char> dib(40 + 6 * 4);
  BITMAPINFOHEADER header = {};
  header.biSize = 40;
  header.biWidth = 3;
  header.biHeight = -2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  memcpy(dib.data(), &header, 40);
  memcpy(dib.data() + 40, pixels, sizeof pixels);
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  memcpy(GlobalLock(block), dib.data(), dib.size());
  GlobalUnlock(block);
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
  std::string png;
  std::atomic<bool> pictureRead{false};
  std::thread pictureReader([&] {
    xtest::RunTool(display, {"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, &png);
    pictureRead = true;
  });
  PumpUntil([&] { return pictureRead.load(); }, 5000);
  pictureReader.join();
  int width = 0, height = 0, channels = 0;
  unsigned char* decoded = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                 static_cast<int>(png.size()), &width, &height, &channels, 3);
  ASSERT_NE(decoded, nullptr) << "a PNG file of " << png.size() << " bytes";
  ASSERT_EQ(width, 3);
  ASSERT_EQ(height, 2);
  for (int index = 0; index < 6; index++) {
    uint32_t pixel = (uint32_t{decoded[index * 3]} << 16) | (decoded[index * 3 + 1] << 8) | decoded[index * 3 + 2];
    EXPECT_EQ(pixel, pixels[index]) << "pixel " << index;
  }
  // The same PNG given back by another program arrives as a DIB.
  ASSERT_TRUE(xtest::RunTool(display, {"xclip", "-i", "-selection", "clipboard", "-t", "image/png"}, nullptr, png));
  ASSERT_TRUE(PumpUntil([&] { return XGetSelectionOwner(viewer, selection) != ours; }));
  ASSERT_TRUE(OpenClipboard(window));
  HANDLE picture = GetClipboardData(CF_DIB);
  ASSERT_NE(picture, nullptr);
  BITMAPINFOHEADER back;
  memcpy(&back, GlobalLock(picture), sizeof back);
  GlobalUnlock(picture);
  CloseClipboard();
  EXPECT_EQ(back.biWidth, 3);
  EXPECT_EQ(std::abs(back.biHeight), 2);
  stbi_image_free(decoded);
  // Nothing left on the clipboard when the program ends.
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  CloseClipboard();
}

// A file manager drags files onto a window that takes them: the window gets WM_DROPFILES with
// the files' Windows paths and the drop point; other addresses are left out. A window that takes
// no files refuses the drag.
TEST_F(X11DisplayTest, FilesDroppedByAFileManagerArriveAsDropFiles) {
  HWND taker = Open("Drops", 120, 140, 200, 150);
  DragAcceptFiles(taker, TRUE);
  HWND other = Open("No drops", 450, 140, 150, 100);
  std::string display = server.Name();
  struct Drag {
    HWND window;
    POINT at;  // on the screen
    std::string uris;
    bool taken;
  } drags[] = {
      {taker,
       {150, 180},
       "file:///tmp/one.txt\r\n# a comment\r\nhttp://example.com/page\r\nfile:///tmp/a%20b/two.txt\r\n",
       true},
      {other, {470, 160}, "file:///tmp/one.txt\r\n", false},
  };
  for (const Drag& drag : drags) {
    SCOPED_TRACE(drag.taken ? "a window that takes files" : "a window that takes none");
    std::atomic<bool> done{false};
    bool taken = false;
    // The source answers the window's request for the files while the window waits for them.
    std::thread source([&] {
      taken = xtest::DropWithXdnd(display, XidOf(drag.window), drag.at.x, drag.at.y, drag.uris);
      done = true;
    });
    PumpUntil([&] { return done.load(); }, 15000);
    source.join();
    EXPECT_EQ(taken, drag.taken);
    EXPECT_EQ(Got(drag.window, WM_DROPFILES), drag.taken);
  }
  const Received* drop = Last(taker, WM_DROPFILES);
  ASSERT_NE(drop, nullptr);
  auto handle = reinterpret_cast<HDROP>(drop->wParam);
  ASSERT_EQ(DragQueryFileA(handle, 0xFFFFFFFF, nullptr, 0), 2u);
  char name[260];
  DragQueryFileA(handle, 0, name, sizeof name);
  EXPECT_STREQ(name, "Z:\\tmp\\one.txt");
  DragQueryFileA(handle, 1, name, sizeof name);
  EXPECT_STREQ(name, "Z:\\tmp\\a b\\two.txt");
  POINT point;
  EXPECT_TRUE(DragQueryPoint(handle, &point)) << "in the client area";
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 40);
  DragFinish(handle);
}

// Thousands of shown windows, a window far larger than a surface, and one larger than X allows
// once scaled: the server keeps working, and what the layer draws still reaches it.
TEST_F(X11DisplayTest, ThousandsOfWindowsAndHugeOnesLeaveTheServerWorking) {
  HWND owner = Open("Owner", 40, 40, 200, 100);
  std::vector<HWND> popups;
  for (int index = 0; index < 2000; index++) {
    HWND popup = CreateWindowExA(0, RecordingClass(), "", WS_POPUP, 300 + index % 400, 300 + index % 300, 40, 30, owner,
                                 nullptr, nullptr, nullptr);
    ShowWindow(popup, SW_SHOWNA);
    popups.push_back(popup);
  }
  EXPECT_TRUE(PumpUntil([&] { return Viewable(popups.back()); }, 60000));
  HWND huge = Open("Huge", 0, 30, 20000, 15000);
  kwplatform::TheX11Display().scale = 8;
  HWND scaled = CreateWindowExA(0, RecordingClass(), "", WS_POPUP, 10, 10, 5000, 20, owner, nullptr, nullptr, nullptr);
  ShowWindow(scaled, SW_SHOWNA);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(scaled); }));
  kwplatform::TheX11Display().scale = 1;
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(viewer, XidOf(scaled), &attributes));
  EXPECT_EQ(attributes.width, 32767) << "as wide as X allows";
  ASSERT_TRUE(XGetWindowAttributes(viewer, XidOf(huge), &attributes));
  EXPECT_GE(attributes.width, 1024);
  EXPECT_EQ(kill(server.ServerProcess(), 0), 0) << "the server is still running";
  for (HWND popup : popups) DestroyWindow(popup);
  DestroyWindow(scaled);
  DestroyWindow(huge);
  windows_.pop_back();
  // The owner's pixels still reach X exactly.
  InvalidateRect(owner, nullptr, TRUE);
  EXPECT_TRUE(PumpUntil([&] {
    uint32_t pixel = 0;
    kwtesting::ReadWindowPixel(owner, 20, 20, &pixel);
    POINT root = RootPosition(XidOf(owner));
    XImage* image = XGetImage(viewer, DefaultRootWindow(viewer), root.x + 20, root.y + 20, 1, 1, AllPlanes, ZPixmap);
    bool same = image && (XGetPixel(image, 0, 0) & 0xFFFFFF) == pixel;
    if (image) XDestroyImage(image);
    return same;
  }));
}

// A popup menu is an override-redirect window above its owner that holds the pointer while it
// is open: a click on one of its items chooses it, and a click anywhere else on the screen, even
// where no window of the engine is, closes it.
TEST_F(X11DisplayTest, AnOpenMenuTakesClicksAnywhereOnTheScreen) {
  HWND window = Open("Menus", 100, 100, 300, 200);
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 3000, "&First");
  AppendMenuA(menu, MF_STRING, 3001, "&Second");
  std::string display = server.Name();
  struct Case {
    const char* what;
    std::function<POINT(HWND popup)> where;
    UINT expected;
  } cases[] = {
      {"a click on the second item",
       [menu](HWND) {
         RECT item = {};
         GetMenuItemRect(nullptr, menu, 1, &item);
         return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
       },
       3001},
      {"a click on the bare screen",
       [](HWND) {
         return POINT{1000, 740};
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool clicked = false;
    bool escaped = false;
    bool overrideRedirect = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Acts inside the menu loop once the menu is on the X screen; Esc ends a loop that the click
    // did not end.
    kwtesting::SetIdleHandler([&] {
      kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
      if (loop.popups.empty() || escaped) return false;
      HWND popup = loop.popups[0].window;
      if (!clicked && Viewable(popup)) {
        XWindowAttributes attributes;
        XGetWindowAttributes(viewer, XidOf(popup), &attributes);
        overrideRedirect = attributes.override_redirect;
        POINT point = c.where(popup);
        xtest::RunTool(display,
                       {"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
        clicked = true;
        return true;
      }
      if (std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor = {ConnectionNumber(kwplatform::TheX11Display().display), POLLIN, 0};
        poll(&descriptor, 1, 20);
        return true;
      }
      escaped = true;
      kwtesting::PressKey(VK_ESCAPE);
      return true;
    });
    UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, window, nullptr);
    kwtesting::SetIdleHandler(nullptr);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(overrideRedirect);
    EXPECT_FALSE(escaped) << "the click ended the menu";
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(kwplatform::TheX11Display().pointerGrab, 0u) << "the pointer is free again";
  }
  DestroyMenu(menu);
}

// A message box is a modal dialog of its window on X, and a person answers it: its loop sleeps
// on the X connection (nothing else could bring an answer) and wakes for the click on its button.
TEST_F(X11DisplayTest, APersonAnswersAMessageBoxOnX) {
  HWND window = Open("Asking", 100, 100, 300, 200);
  std::string display = server.Name();
  bool clicked = false;
  bool escaped = false;
  bool modal = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  kwtesting::SetIdleHandler([&] {
    HWND dialog = kwtesting::FrontDialog();
    if (clicked || escaped) return false;  // the loop now waits for what X brings
    POINT button = {};
    if (dialog && Viewable(dialog) && kwtesting::WindowCenter(kwtesting::FindControl(dialog, "No"), &button)) {
      ::Window transientFor = 0;
      modal = XGetTransientForHint(viewer, XidOf(dialog), &transientFor) && transientFor == XidOf(window);
      xtest::RunTool(display,
                     {"xdotool", "mousemove", std::to_string(button.x), std::to_string(button.y), "click", "1"});
      clicked = true;
      return false;
    }
    if (std::chrono::steady_clock::now() < deadline) {
      pollfd descriptor = {ConnectionNumber(kwplatform::TheX11Display().display), POLLIN, 0};
      poll(&descriptor, 1, 20);
      return true;
    }
    escaped = true;
    kwtesting::PressKey(VK_ESCAPE);
    return true;
  });
  int answer = MessageBoxA(window, "Save the changes?", "Question", MB_YESNO | MB_ICONQUESTION);
  kwtesting::SetIdleHandler(nullptr);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(escaped);
  EXPECT_TRUE(modal) << "a transient dialog of its window";
  EXPECT_EQ(answer, IDNO);
}

}  // namespace
