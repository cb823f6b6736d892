// The X11 display against the headless one, side by side in one run: a full repaint of a
// 1024 x 768 window until the X server has the pixels (XSync returned), through shared memory
// and through requests, against the same repaint headless; and a key sent by the server until
// the window procedure has its WM_KEYDOWN, against a bare round trip to the server. The program
// starts its own Xvfb (installed by tools/setup.sh) and stops it at the end.
#include <benchmark/benchmark.h>

// Xlib after the benchmark's headers: its macros would break them.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/platform/x_server.h"
#include "platform/display/display_driver.h"
#include "platform/display/x11_display.h"
#include "platform/display/x11_state.h"
#include "platform/win32.h"

namespace {

xtest::XServer server;
const kwplatform::DisplayDriver* x11 = nullptr;
int keyDowns = 0;
int keyUps = 0;

// A window as an application paints it: a background, a grid of coloured boxes and lines of
// text over it.
LRESULT CALLBACK SceneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      for (int box = 0; box < 48; box++) {
        RECT rect = {20 + box % 8 * 125, 20 + box / 8 * 120, 120 + box % 8 * 125, 120 + box / 8 * 120};
        HBRUSH brush = CreateSolidBrush(RGB(box * 5, 255 - box * 5, 128));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
      }
      SetBkMode(dc, TRANSPARENT);
      for (int line = 0; line < 40; line++)
        TextOutA(dc, 10, 10 + line * 18, "The quick brown fox jumps over the lazy dog 0123456789", 54);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      keyDowns++;
      return 0;
    case WM_KEYUP:
      keyUps++;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The window, shown and painted on the display in use, gone with the stage.
struct Stage {
  HWND window;
  explicit Stage(const kwplatform::DisplayDriver& display) {
    kwplatform::UseDisplay(display);
    WNDCLASSA description = {};
    description.lpfnWndProc = SceneProcedure;
    description.lpszClassName = "KWBenchScene";
    RegisterClassA(&description);
    window = CreateWindowExA(0, "KWBenchScene", "Bench", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    Pump();
    kwplatform::PrepareDisplayWait();
    if (&display == x11) XSync(kwplatform::TheX11Display().display, False);
  }
  ~Stage() {
    DestroyWindow(window);
    UnregisterClassA("KWBenchScene", nullptr);
    Pump();
  }
};

void Repaint(benchmark::State& state, const kwplatform::DisplayDriver& display, bool sharedMemory) {
  kwplatform::X11Display& connection = kwplatform::TheX11Display();
  bool offered = connection.shm;
  connection.shm = offered && sharedMemory;
  Stage stage(display);
  for (auto _ : state) {
    InvalidateRect(stage.window, nullptr, TRUE);
    UpdateWindow(stage.window);
    kwplatform::Display().flush();
    if (&display == x11) XSync(connection.display, False);
  }
  connection.shm = offered;
  state.SetItemsProcessed(state.iterations());
}

void RepaintHeadless(benchmark::State& state) { Repaint(state, kwplatform::HeadlessDisplay(), false); }
void RepaintOnXSharedMemory(benchmark::State& state) { Repaint(state, *x11, true); }
void RepaintOnXRequests(benchmark::State& state) { Repaint(state, *x11, false); }
BENCHMARK(RepaintHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintOnXSharedMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintOnXRequests)->Unit(benchmark::kMicrosecond);

// Another client sends the window a key; the engine's message wait wakes on the connection, and
// the timing stops when the window procedure has WM_KEYDOWN.
void KeyFromServerToWindowProcedure(benchmark::State& state) {
  Stage stage(*x11);
  Display* sender = XOpenDisplay(server.Name().c_str());
  ::Window target = kwplatform::X11WindowOf(stage.window)->xid;
  XEvent key = {};
  key.xkey.window = target;
  key.xkey.root = DefaultRootWindow(sender);
  key.xkey.keycode = XKeysymToKeycode(sender, XK_a);
  key.xkey.same_screen = True;
  auto sendAndWait = [&](int type, int* counter) {
    key.xkey.type = type;
    int before = *counter;
    XSendEvent(sender, target, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
    XFlush(sender);
    MSG message;
    while (*counter == before && GetMessageA(&message, nullptr, 0, 0)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  };
  for (auto _ : state) {
    sendAndWait(KeyPress, &keyDowns);
    state.PauseTiming();
    sendAndWait(KeyRelease, &keyUps);
    Pump();
    state.ResumeTiming();
  }
  XCloseDisplay(sender);
}
BENCHMARK(KeyFromServerToWindowProcedure)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of any answer from the server: one request and its reply.
void ServerRoundTrip(benchmark::State& state) {
  Display* client = XOpenDisplay(server.Name().c_str());
  for (auto _ : state) XSync(client, False);
  XCloseDisplay(client);
}
BENCHMARK(ServerRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!server.Start(1280, 1024, false)) {
    fprintf(stderr, "x11_bench: Xvfb did not start (tools/setup.sh installs it)\n");
    return 1;
  }
  setenv("DISPLAY", server.Name().c_str(), 1);
  std::string failure;
  x11 = kwplatform::OpenX11Display(&failure);
  if (x11 == nullptr) {
    fprintf(stderr, "x11_bench: %s\n", failure.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kwplatform::UseDisplay(kwplatform::HeadlessDisplay());
  server.Stop();
  return 0;
}
