// The headless display: windows live only in memory, the screen is a fixed size, and input comes
// only from the test interface. Tests and servers run with it.
#include <cstdio>
#include <cstdlib>

#include "platform/display/display_driver.h"

namespace kwplatform {

namespace {

void Nothing(HWND) {}
void NoTitle(HWND, const std::string&) {}
std::shared_ptr<Surface> PlainSurface(int width, int height) { return Surface::Make(width, height); }
void NoFlush() {}
void NoCursor(HCURSOR) {}
void NoBeep(UINT) {}
void NoClipboardChange() {}
bool NoClipboardFetch() { return false; }
int NoDescriptor() { return -1; }
bool NoEvents() { return false; }

// 1024 x 768 unless the environment variable KW_SCREEN_SIZE gives "WIDTHxHEIGHT".
ScreenSize HeadlessScreenSize() {
  static const ScreenSize size = [] {
    ScreenSize chosen = {1024, 768};
    const char* setting = getenv("KW_SCREEN_SIZE");
    int width = 0;
    int height = 0;
    char end = 0;
    // Anything but two positive numbers keeps the default.
    if (setting && sscanf(setting, "%dx%d%c", &width, &height, &end) == 2 && width > 0 && height > 0)
      chosen = {width, height};
    return chosen;
  }();
  return size;
}

// No task bar: the work area is the whole screen.
RECT HeadlessWorkArea() {
  ScreenSize size = HeadlessScreenSize();
  return RECT{0, 0, size.width, size.height};
}

const DisplayDriver headless = {
    "headless",
    Nothing,
    Nothing,
    Nothing,
    Nothing,
    Nothing,
    Nothing,
    NoTitle,
    PlainSurface,
    NoFlush,
    NoCursor,
    NoBeep,
    NoClipboardChange,
    NoClipboardFetch,
    HeadlessScreenSize,
    HeadlessWorkArea,
    NoDescriptor,
    NoEvents,
};

}  // namespace

const DisplayDriver& HeadlessDisplay() { return headless; }

}  // namespace kwplatform
