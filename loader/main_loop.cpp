#include "loader/main_loop.h"

#include <algorithm>
#include <vector>

#include "core/event_lookup.h"
#include "core/exceptions.h"
#include "core/exit_cleanup.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "loader/startup.h"

namespace {

constexpr uint32_t TickMilliseconds = 16;

struct DropNode {
  DropNode* next;
  RuntimeObject* window;
  RuntimeObject* control;
  RuntimeObject* dropped;
};

struct DeferredEntry {
  void* subject;
  DeferredUpdate update;
};

MainLoopHooks hooks;
PeriodicTask* newestTask;
LoopTimer* newestTimer;
// The timer scans under way (FireDueTimers may run inside an Action), innermost first.
struct TimerScan {
  LoopTimer* next;
  TimerScan* outer;
};
TimerScan* activeScans;
DropNode* firstDrop;
DropNode* lastDrop;
std::vector<DeferredEntry> deferredUpdates;
bool quitFlag;
bool quitInProgress;
uint32_t lastTimerCheck;
uint32_t lastBackgroundTick;
bool backgroundTickSeen;
POINT lastCursor;
bool cursorSeen;

void DeliverDrops() {
  while (DropNode* node = firstDrop) {
    firstDrop = node->next;
    if (firstDrop == nullptr) lastDrop = nullptr;
    if (hooks.deliverDrop) hooks.deliverDrop(node->window, node->control, node->dropped);
    RuntimeUnlockObject(node->dropped);
    SmallFree(node, sizeof(DropNode));
  }
}

// A timer is due once Period milliseconds have passed since its last firing (elapsed time in
// wrapping 32-bit arithmetic, so the tick count's wrap is harmless); a Period of 0 or less is due
// on every turn.
bool TimerDue(const LoopTimer* timer, uint32_t now) {
  int32_t period = *timer->period;
  return period <= 0 || now - *timer->lastFiring >= static_cast<uint32_t>(period);
}

void FireDueTimers() {
  uint32_t now = GetTickCount();
  if (now == lastTimerCheck) return;
  lastTimerCheck = now;
  // An Action may release any timer, the next one included, and may run a modal loop that
  // fires timers itself: each scan keeps its next timer where unregistering can move it on.
  TimerScan scan = {newestTimer, activeScans};
  activeScans = &scan;
  while (LoopTimer* timer = scan.next) {
    scan.next = timer->next;
    if (*timer->mode != 0 && TimerDue(timer, now)) {
      *timer->lastFiring = now;
      if (*timer->mode == 1) *timer->mode = 0;
      timer->fire(timer);
    }
  }
  activeScans = scan.outer;
}

// Milliseconds until the loop has timed work: the earliest active timer or periodic task falls
// due, or, while a pane holds the mouse capture or a serial port is open, the next tick;
// INFINITE when nothing is timed. Timers fire at most once per change of the tick count, so
// a timer due in the millisecond already checked waits for the next one.
DWORD MillisecondsToTimedWork() {
  const uint32_t now = GetTickCount();
  uint32_t wait = INFINITE;
  for (LoopTimer* timer = newestTimer; timer; timer = timer->next) {
    if (*timer->mode == 0) continue;
    int32_t period = *timer->period;
    uint32_t elapsed = now - *timer->lastFiring;
    uint32_t left =
        period <= 0 || elapsed >= static_cast<uint32_t>(period) ? 0 : static_cast<uint32_t>(period) - elapsed;
    if (left == 0 && now == lastTimerCheck) left = 1;
    wait = std::min(wait, left);
  }
  for (PeriodicTask* task = newestTask; task; task = task->next) {
    uint32_t elapsedTicks = now / TickMilliseconds - task->lastRun;
    uint32_t left = elapsedTicks >= task->period ? 0 : (task->lastRun + task->period) * TickMilliseconds - now;
    wait = std::min(wait, left);
  }
  if ((hooks.paneHasCapture && hooks.paneHasCapture()) || (hooks.serialPortsOpen && hooks.serialPortsOpen()))
    wait = std::min(wait, TickMilliseconds);
  return wait;
}

void RunDueTasks() {
  for (PeriodicTask* task = newestTask; task;) {
    PeriodicTask* next = task->next;
    if (GetTickCount() / TickMilliseconds - task->lastRun >= task->period) {
      task->run(task);
      task->lastRun = GetTickCount() / TickMilliseconds;
    }
    task = next;
  }
}

void RunDeferredUpdates() {
  size_t count = deferredUpdates.size();
  for (size_t index = 0; index < count && index < deferredUpdates.size(); index++)
    deferredUpdates[index].update(deferredUpdates[index].subject);
  deferredUpdates.clear();
}

void DispatchOne(MSG& message) {
  POINT cursor;
  if (GetCursorPos(&cursor) && (!cursorSeen || cursor.x != lastCursor.x || cursor.y != lastCursor.y)) {
    cursorSeen = true;
    lastCursor = cursor;
    if (hooks.trackMouse) hooks.trackMouse(message);
  }
  if (hooks.keyboardPass && hooks.keyboardPass(message)) return;
  if (InMdiMode() && hooks.mdiClientWindow && TranslateMDISysAccel(hooks.mdiClientWindow(), &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

}  // namespace

MainLoopHooks& TheMainLoopHooks() { return hooks; }

void RegisterPeriodicTask(PeriodicTask* task) {
  task->next = newestTask;
  newestTask = task;
}

void UnregisterPeriodicTask(PeriodicTask* task) {
  for (PeriodicTask** link = &newestTask; *link; link = &(*link)->next)
    if (*link == task) {
      *link = task->next;
      return;
    }
}

void RegisterDeferredUpdate(void* subject, DeferredUpdate update) { deferredUpdates.push_back({subject, update}); }

void UnregisterDeferredUpdate(void* subject) {
  std::erase_if(deferredUpdates, [subject](const DeferredEntry& entry) { return entry.subject == subject; });
}

void QueueDrop(RuntimeObject* window, RuntimeObject* control, RuntimeObject* dropped) {
  auto* node = static_cast<DropNode*>(SmallAlloc(sizeof(DropNode)));
  RuntimeLockObject(dropped);
  *node = {nullptr, window, control, dropped};
  if (lastDrop)
    lastDrop->next = node;
  else
    firstDrop = node;
  lastDrop = node;
}

void RegisterLoopTimer(LoopTimer* timer) {
  timer->next = newestTimer;
  newestTimer = timer;
}

void UnregisterLoopTimer(LoopTimer* timer) {
  for (TimerScan* scan = activeScans; scan; scan = scan->outer)
    if (scan->next == timer) scan->next = timer->next;
  for (LoopTimer** link = &newestTimer; *link; link = &(*link)->next)
    if (*link == timer) {
      *link = timer->next;
      return;
    }
}

void SetQuitFlag() { quitFlag = true; }

bool QuitFlag() { return quitFlag; }

void RunLoopIteration() {
  DeliverDrops();
  if (hooks.synchroniseWindows) hooks.synchroniseWindows();

  MSG message;
  bool got;
  // Without a window outside MDI mode nothing could end a wait, and the loop ends this turn:
  // it looks for a message without waiting then. With timed work (an active timer, a periodic
  // task, the mouse captured, a serial port open) the wait ends when that work falls due, so
  // the turn runs at the same times as a loop that never stopped looking, and the processor
  // rests in between.
  bool windowsOpen = InMdiMode() || (hooks.anyLanguageWindow && hooks.anyLanguageWindow());
  DWORD timedWork = windowsOpen ? MillisecondsToTimedWork() : 0;
  if (timedWork != INFINITE) {
    if (timedWork > 0) MsgWaitForMultipleObjectsEx(0, nullptr, timedWork, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    got = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    // A quit message ends the loop in the polling form as well as in the waiting one.
    if (got && message.message == WM_QUIT) {
      quitFlag = true;
      got = false;
    }
  } else {
    got = GetMessageA(&message, nullptr, 0, 0) > 0;
    if (!got) quitFlag = true;
  }
  if (got) DispatchOne(message);

  RunDeferredUpdates();
  if (hooks.releaseFinishedThreads) hooks.releaseFinishedThreads();
  if (hooks.idleFocusedPane) hooks.idleFocusedPane();
  FireDueTimers();
  if (hooks.pollSerialPorts) hooks.pollSerialPorts();
  if (hooks.idleMovies) hooks.idleMovies();
  if (hooks.pollSockets) hooks.pollSockets();
  if (!InMdiMode() && !(hooks.anyLanguageWindow && hooks.anyLanguageWindow())) quitFlag = true;
  RunDueTasks();
}

bool RequestQuit() {
  if (quitInProgress) return false;
  quitInProgress = true;
  if (hooks.askWindowsToClose && !hooks.askWindowsToClose()) {
    quitInProgress = false;
    return false;
  }
  RaiseApplicationEvent("Close");
  if (hooks.closeAllWindows) hooks.closeAllWindows();
  quitInProgress = false;
  return true;
}

extern "C" {

void RuntimeRun() {
  while (!quitFlag) RunLoopIteration();
  if (hooks.closeAllWindows) hooks.closeAllWindows();
  OleUninitialize();
  if (hooks.shutDownMedia) hooks.shutDownMedia();
  RunExitCleanups();
}

void ApplicationQuit() {
  if (RequestQuit()) RaiseNewException(ExceptionKind::End);
}

void RuntimeBackgroundTask() {
  uint32_t now = GetTickCount();
  if (backgroundTickSeen && now == lastBackgroundTick) return;
  backgroundTickSeen = true;
  lastBackgroundTick = now;
  RunDueTasks();
  lastBackgroundTick = GetTickCount();
}

}  // extern "C"
