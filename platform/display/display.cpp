// The display table in use, its choice at start-up, and the flushes around the message wait.
#include "platform/display/display_driver.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/x11_display.h"
#include "platform/kernel/exit_status.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"

namespace kwplatform {

namespace {

const DisplayDriver* current = nullptr;
int eventWatch = 0;  // the message wait's watch of the display's descriptor (0: none)
uint64_t lastFlush = 0;

// While messages keep coming the screen is brought up to date this often, so that a busy
// application (an animation, a long paint) is seen moving.
constexpr uint64_t BusyFlushMilliseconds = 16;

}  // namespace

const DisplayDriver& Display() { return current ? *current : HeadlessDisplay(); }

void UseDisplay(const DisplayDriver& driver) {
  if (eventWatch != 0) UnwatchDescriptor(eventWatch);
  eventWatch = 0;
  current = &driver;
  // The message wait watches the display's descriptor with the queue's others: an idle engine
  // sleeps until the display has something for it, and wakes as soon as it does.
  int descriptor = driver.eventDescriptor();
  if (descriptor >= 0) eventWatch = WatchDescriptor(descriptor, POLLIN, [](int, short) { Display().processEvents(); });
}

void ChooseDisplay() {
  const char* asked = getenv("KW_DISPLAY");
  const char* server = getenv("DISPLAY");
  bool wantX11 = asked && strcmp(asked, "x11") == 0;
  bool wantHeadless = asked && strcmp(asked, "headless") == 0;
  if (asked && *asked && !wantX11 && !wantHeadless) {
    fprintf(stderr, "kwrun: KW_DISPLAY must be headless or x11, not \"%s\"\n", asked);
    ExitProcess(ExitDisplayFailure);
  }
  if (wantHeadless || (!wantX11 && (server == nullptr || *server == 0))) return;
  std::string failure;
  if (const DisplayDriver* x11 = OpenX11Display(&failure)) {
    UseDisplay(*x11);
    return;
  }
  // Asked for by name, a missing server ends the run; found only through DISPLAY, it does not.
  if (wantX11) {
    fprintf(stderr, "kwrun: cannot open the X display \"%s\": %s\n", server ? server : "", failure.c_str());
    ExitProcess(ExitDisplayFailure);
  }
  fprintf(stderr, "kwrun: cannot open the X display \"%s\" (%s); running without a display\n", server, failure.c_str());
}

bool PrepareDisplayWait() {
  const DisplayDriver& display = Display();
  bool changed = display.processEvents();
  display.flush();
  lastFlush = MonotonicMilliseconds();
  // Flushing may read events (a reply brings queued events along): they are looked at now,
  // before the wait, which would not see them on the descriptor.
  return display.processEvents() || changed;
}

void FlushDisplayNow(bool onlyWhenDue) {
  uint64_t now = MonotonicMilliseconds();
  if (onlyWhenDue && now - lastFlush < BusyFlushMilliseconds) return;
  lastFlush = now;
  Display().flush();
}

}  // namespace kwplatform
