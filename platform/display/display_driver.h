// The display: what shows the window system's top-level windows to a person and brings their
// input back. The window system (platform/user/) never talks to a screen itself: every display
// operation goes through this one table of entry points, chosen once at start-up. The headless
// display fills it for no screen at all (tests, servers); the X11 display for an X server.
//
// Every entry is called on the thread that owns the windows concerned, with their records
// already updated; an entry reads what it needs from the window's record (platform/user/window.h).
// Only top-level windows that are not message-only ever reach the display.
#pragma once

#include <memory>
#include <string>

#include "platform/display/region.h"
#include "platform/display/screen.h"
#include "platform/display/surface.h"
#include "platform/win32.h"

namespace kwplatform {

struct DisplayDriver {
  const char* name;

  // A top-level window was created (hidden) / is being destroyed (its record still readable).
  void (*createWindow)(HWND window);
  void (*destroyWindow)(HWND window);
  // Visibility or the minimised state (WS_VISIBLE, WS_MINIMIZE) changed.
  void (*showWindow)(HWND window);
  // The rectangle, the style or the owner changed.
  void (*placeWindow)(HWND window);
  // Moved to the top of the z-order (with the windows it owns above it).
  void (*raiseWindow)(HWND window);
  // The layer made window the active window (null: none is).
  void (*activateWindow)(HWND window);
  void (*setTitle)(HWND window, const std::string& title);

  // The surface a top-level window draws into, filled with white: where the display can take
  // pixels without a copy (shared memory with an X server), it makes them there.
  std::shared_ptr<Surface> (*makeWindowSurface)(int width, int height);
  // Sends what changed on the surfaces of the calling thread's windows since the last flush.
  // Called before the message wait, and now and then while messages keep coming.
  void (*flush)();

  void (*setCursor)(HCURSOR cursor);
  void (*beep)(UINT type);

  // The process put new data on the clipboard (after CloseClipboard).
  void (*clipboardChanged)();
  // Before the clipboard is read: another program's data, if it holds the clipboard, is put on
  // the layer's clipboard. False when the clipboard stays as it is.
  bool (*fetchClipboard)();

  ScreenSize (*screenSize)();
  RECT (*workArea)();

  // The descriptor the message wait of the thread that installs the display watches for the
  // display's events (-1: none), and the routine that turns what has arrived into the layer's
  // device input and window changes.
  // processEvents answers true when it queued or changed anything.
  int (*eventDescriptor)();
  bool (*processEvents)();
};

// The display chosen at start-up; the headless one unless ChooseDisplay picked another.
const DisplayDriver& Display();

// Process start-up: picks the display from KW_DISPLAY (headless or x11) and DISPLAY. Without
// KW_DISPLAY the X11 display is used when DISPLAY names a server that answers, else the
// headless one (with one line on standard error when DISPLAY was set). KW_DISPLAY=x11 without
// a server prints one line and ends the process with ExitDisplayFailure.
void ChooseDisplay();

// The headless display's table, and installing a table (tests, start-up) on the calling thread,
// whose message wait then watches the display's events.
const DisplayDriver& HeadlessDisplay();
void UseDisplay(const DisplayDriver& driver);

// Before the message wait of the calling thread: flushes the display and turns its pending
// events into input. True when that queued or changed anything, so the wait must look again.
bool PrepareDisplayWait();
// While messages keep coming: flushes at most every few milliseconds.
void FlushDisplayNow(bool onlyWhenDue);

}  // namespace kwplatform
