/*
 * Checks the thread message queue of the platform layer. Sent messages run at once and posted ones
 * wait for retrieval. Also covered are filters by window and range, the quit request, window and
 * thread timers, translation of keys into characters, sends and posts across threads, and waits
 * that use no processor time. The last areas are watched file descriptors and the idle handler.
 * Most tests compare Received, the log of what the windows' procedure heard, with what each call
 * should deliver, while kwtesting::PumpMessages drives the loop and reports whether a condition
 * held, the queue emptied or a quit came.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/user/keyboard.h"
#include "platform/user/message_queue.h"
#include "tests/platform/window_test_support.h"

namespace {

using windowtest::Received;
using windowtest::ReceivedNumbers;
using windowtest::WindowTest;

using MessageQueueTest = WindowTest;

TEST_F(MessageQueueTest, SentMessagesRunAtOncePostedOnesWhenDispatched) {
  HWND window = Create();
  Received().clear();
  EXPECT_TRUE(PostMessageA(window, WM_USER + 1, 0, 0));
  // The test expects 1234 as the recording procedure's answer to WM_USER + 100. The send runs it
  // at once while both posts stay queued.
  EXPECT_EQ(SendMessageA(window, WM_USER + 100, 5, 6), 1234);
  EXPECT_TRUE(PostMessageA(window, WM_USER + 2, 0, 0));
  EXPECT_EQ(ReceivedNumbers(), std::vector<UINT>({WM_USER + 100})) << "nothing posted is delivered yet";

  EXPECT_EQ(kwtesting::PumpMessages(), kwtesting::PumpOutcome::QueueEmpty);
  // The posted messages arrive after the sent one, in the order they were posted.
  EXPECT_EQ(ReceivedNumbers(), std::vector<UINT>({WM_USER + 100, WM_USER + 1, WM_USER + 2}));
}

TEST_F(MessageQueueTest, FiltersSelectByWindowAndRange) {
  HWND parent = Create();
  HWND child = Create(WS_CHILD, parent);
  HWND other = Create();
  PostMessageA(other, WM_USER + 1, 0, 0);
  // A null window posts a thread message.
  PostMessageA(nullptr, WM_USER + 2, 0, 0);
  PostMessageA(child, WM_USER + 3, 0, 0);
  PostMessageA(parent, WM_USER + 4, 0, 0);
  PostMessageA(parent, WM_USER + 5, 0, 0);

  struct Case {
    HWND window;
    UINT first;
    UINT last;
    HWND expectedWindow;
    UINT expectedMessage;
  };
  // The cases run in order, and each removes what it finds. The parent filter takes the child's
  // WM_USER + 3 before the parent's own WM_USER + 4 because it was posted first. Once WM_USER + 2
  // and + 5 are gone, the child finds nothing, and the unfiltered gets take + 1, then + 4.
  const Case cases[] = {
      {parent, 0, 0, child, WM_USER + 3},                        // a window's filter includes its descendants
      {reinterpret_cast<HWND>(-1), 0, 0, nullptr, WM_USER + 2},  // thread messages only
      {nullptr, WM_USER + 5, WM_USER + 9, parent, WM_USER + 5},
      {child, 0, 0, nullptr, 0},  // nothing left for the child
      {nullptr, 0, 0, other, WM_USER + 1},
      {nullptr, 0, 0, parent, WM_USER + 4},
  };
  for (const Case& c : cases) {
    MSG message = {};
    MSG peeked = {};
    if (c.expectedMessage == 0) {
      EXPECT_FALSE(PeekMessageA(&peeked, c.window, c.first, c.last, PM_REMOVE));
      continue;
    }
    // The message found without removal must be the one GetMessageA then retrieves through the
    // same filter.
    ASSERT_TRUE(PeekMessageA(&peeked, c.window, c.first, c.last, PM_NOREMOVE));
    EXPECT_EQ(GetMessageA(&message, c.window, c.first, c.last), TRUE);
    EXPECT_EQ(peeked.message, message.message) << "PM_NOREMOVE left it in place";
    EXPECT_EQ(message.hwnd, c.expectedWindow);
    EXPECT_EQ(message.message, c.expectedMessage);
  }
  MSG message;
  // All five posts have now been taken.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  HWND window = Create();
  PostQuitMessage(7);
  PostMessageA(window, WM_USER + 1, 0, 0);
  MSG message;
  // WM_QUIT belongs to no window, so a window filter excludes it even when the range names
  // WM_QUIT.
  EXPECT_FALSE(PeekMessageA(&message, window, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "a window filter never sees it";
  EXPECT_EQ(GetMessageA(&message, nullptr, WM_USER, WM_USER + 10), TRUE);
  EXPECT_EQ(message.message, WM_USER + 1u);
  // GetMessageA answers FALSE for the quit, with its exit code 7 in wParam.
  EXPECT_EQ(GetMessageA(&message, nullptr, WM_USER, WM_USER + 10), FALSE) << "any range lets the quit through";
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "the quit request is taken once";

  int exitCode = 0;
  PostQuitMessage(3);
  // The condition never holds, so only the quit ends the pump, which passes the code out through
  // exitCode.
  EXPECT_EQ(kwtesting::PumpMessages([] { return false; }, &exitCode), kwtesting::PumpOutcome::Quit);
  EXPECT_EQ(exitCode, 3);
}

// These are globals so that the window procedure and the pump conditions, which capture nothing,
// can share them.
int timerMessages = 0;
bool killInHandler = false;

// Counts timer messages and, when killInHandler is set, kills the timer that wParam names, so it
// fires only once.
LRESULT CALLBACK TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    timerMessages++;
    if (killInHandler) KillTimer(window, wParam);
  }
  return windowtest::RecordingProcedure(window, message, wParam, lParam);
}

class TimerTest : public WindowTest {
 protected:
  HWND CreateTimerWindow() {
    HWND window = Create();
    // The counters and the log are reset after the procedure swap, so every timer test starts from
    // zero.
    SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(TimerWindowProcedure)));
    timerMessages = 0;
    killInHandler = false;
    Received().clear();
    return window;
  }
};

TEST_F(TimerTest, WindowTimerRepeatsUntilKilled) {
  HWND window = CreateTimerWindow();
  EXPECT_EQ(SetTimer(window, 5, 10, nullptr), 5u);
  // The pump runs until the third WM_TIMER arrives. Everything logged since the reset must be
  // WM_TIMER for id 5.
  EXPECT_EQ(kwtesting::PumpMessages([] { return timerMessages == 3; }), kwtesting::PumpOutcome::ConditionMet);
  for (const auto& received : Received()) {
    EXPECT_EQ(received.message, WM_TIMER);
    EXPECT_EQ(received.wParam, 5u);
  }
  EXPECT_TRUE(KillTimer(window, 5));
  // The second KillTimer fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(window, 5));
  EXPECT_EQ(kwtesting::PumpMessages([] { return false; }), kwtesting::PumpOutcome::QueueEmpty);
}

TEST_F(TimerTest, KillingTheTimerInItsHandlerMakesAOneShot) {
  HWND window = CreateTimerWindow();
  killInHandler = true;
  SetTimer(window, 1, 10, nullptr);
  // The condition never holds. QueueEmpty with a single message shows the handler's KillTimer
  // ended the timer after its first tick.
  EXPECT_EQ(kwtesting::PumpMessages([] { return timerMessages > 1; }), kwtesting::PumpOutcome::QueueEmpty);
  EXPECT_EQ(timerMessages, 1);
}

TEST_F(TimerTest, MissedPeriodsCoalesceIntoOneMessage) {
  HWND window = CreateTimerWindow();
  SetTimer(window, 1, 200, nullptr);
  // 700 ms is three and a half periods of 200 ms, yet timerMessages ends at 1.
  Sleep(700);  // several periods pass unserved
  MSG first;
  MSG second;
  ASSERT_TRUE(PeekMessageA(&first, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&second, nullptr, 0, 0, PM_NOREMOVE)) << "looking does not consume the period";
  EXPECT_EQ(first.message, WM_TIMER);
  EXPECT_EQ(second.message, WM_TIMER);
  EXPECT_EQ(kwtesting::PumpMessages(), kwtesting::PumpOutcome::QueueEmpty);
  EXPECT_EQ(timerMessages, 1);
}

TEST_F(TimerTest, ReplacingATimerKeepsOneTimer) {
  HWND window = CreateTimerWindow();
  SetTimer(window, 1, 5000, nullptr);
  // Setting id 1 again on the same window replaces its period with 10 ms.
  SetTimer(window, 1, 10, nullptr);
  killInHandler = true;
  EXPECT_EQ(kwtesting::PumpMessages([] { return false; }), kwtesting::PumpOutcome::QueueEmpty);
  EXPECT_EQ(timerMessages, 1) << "the 5 s timer was replaced, not kept beside the new one";
}

TEST_F(TimerTest, DestroyingTheWindowEndsItsTimers) {
  HWND window = CreateTimerWindow();
  SetTimer(window, 1, 10, nullptr);
  // Destroying the window takes its timers with it, so KillTimer finds none and no WM_TIMER comes.
  DestroyWindow(window);
  EXPECT_FALSE(KillTimer(window, 1));
  EXPECT_EQ(kwtesting::PumpMessages([] { return false; }), kwtesting::PumpOutcome::QueueEmpty);
  EXPECT_EQ(timerMessages, 0);
}

std::vector<std::pair<HWND, UINT_PTR>> timerProcedureCalls;

// Records the window and id of each call.
void CALLBACK RecordingTimerProcedure(HWND window, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(message, WM_TIMER);
  timerProcedureCalls.emplace_back(window, id);
}

TEST_F(TimerTest, ThreadTimersCallTheirProcedureWithGeneratedIdentifiers) {
  timerProcedureCalls.clear();
  // With a null window SetTimer ignores the 0 it is given and generates a distinct non-zero id.
  UINT_PTR first = SetTimer(nullptr, 0, 10, RecordingTimerProcedure);
  UINT_PTR second = SetTimer(nullptr, 0, 60000, RecordingTimerProcedure);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  // Passing a generated id back with a null window replaces that timer and returns the same id.
  EXPECT_EQ(SetTimer(nullptr, second, 60000, RecordingTimerProcedure), second) << "an existing id is replaced";

  // The 10 ms timer fires twice long before the 60000 ms one could, so both calls carry first.
  EXPECT_EQ(kwtesting::PumpMessages([] { return timerProcedureCalls.size() == 2; }),
            kwtesting::PumpOutcome::ConditionMet);
  for (const auto& [window, id] : timerProcedureCalls) {
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(id, first);
  }
  EXPECT_TRUE(KillTimer(nullptr, first));
  EXPECT_TRUE(KillTimer(nullptr, second));
}

TEST_F(TimerTest, DispatchCallsOnlyTheProcedureOfALiveTimer) {
  timerProcedureCalls.clear();
  // WM_TIMER with a procedure in lParam, but 77 is the id of no timer the thread has set, so
  // dispatch calls nothing.
  MSG forged = {nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(RecordingTimerProcedure), 0, {0, 0}};
  DispatchMessageA(&forged);
  EXPECT_TRUE(timerProcedureCalls.empty());
}

TEST_F(MessageQueueTest, MessagesRecordTheirTimeAndCursorPosition) {
  HWND window = Create();
  // The message keeps the cursor position from when it was posted, (10, 20), not (30, 40).
  SetCursorPos(10, 20);
  PostMessageA(window, WM_USER, 0, 0);
  SetCursorPos(30, 40);
  MSG message;
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.pt.x, 10);
  EXPECT_EQ(message.pt.y, 20);
  // GetMessagePos packs x into the low word and y into the high word.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(10, 20)));
  EXPECT_EQ(GetMessageTime(), static_cast<LONG>(message.time));
  // Returns the cursor to the corner for later tests.
  SetCursorPos(0, 0);
}

TEST_F(MessageQueueTest, TranslateMessagePostsCharactersOfPrintableKeys) {
  HWND window = Create();
  struct Case {
    WPARAM key;
    bool shift;
    UINT character;  // 0: none
  };
  // Letters give lower case without Shift and upper case with it. '7' with Shift gives '&', and
  // Return gives '\r'. Shift alone and the arrow key give no character.
  const Case cases[] = {
      {'A', false, 'a'},        {'A', true, 'A'},  {'7', false, '7'},   {'7', true, '&'}, {VK_SPACE, false, ' '},
      {VK_RETURN, false, '\r'}, {0xBD, true, '_'}, {VK_SHIFT, true, 0}, {0x25, false, 0},  // an arrow key
  };
  for (const Case& c : cases) {
    kwplatform::SetKeyDown(VK_SHIFT, c.shift);
    MSG keyDown = {window, WM_KEYDOWN, c.key, 0x001E0001, 0, {0, 0}};
    EXPECT_TRUE(TranslateMessage(&keyDown)) << "every key message answers non-zero";
    MSG character;
    // PM_REMOVE takes the character, so the next case starts with an empty queue.
    bool posted = PeekMessageA(&character, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(posted, c.character != 0) << c.key;
    if (!posted) continue;
    EXPECT_EQ(character.message, WM_CHAR);
    EXPECT_EQ(character.hwnd, window);
    EXPECT_EQ(character.wParam, c.character) << c.key;
    // The character message copies the key message's lParam unchanged.
    EXPECT_EQ(character.lParam, 0x001E0001);
  }
  // Releases Shift so later tests do not find it held down.
  kwplatform::SetKeyDown(VK_SHIFT, false);
  MSG mouse = {window, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
  // Messages other than key messages are not translated and answer FALSE.
  EXPECT_FALSE(TranslateMessage(&mouse));
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesABlockedGetMessage) {
  HWND window = Create();
  std::thread poster([window] {
    Sleep(100);  // lets the main thread block first (any order passes)
    PostMessageA(window, WM_USER + 7, 1, 2);
  });
  MSG message;
  // GetMessageA blocks until the other thread's post wakes it.
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
  poster.join();
  EXPECT_EQ(message.hwnd, window);
  EXPECT_EQ(message.message, WM_USER + 7u);
  EXPECT_EQ(message.lParam, 2);
}

std::atomic<std::thread::id> procedureThread;

LRESULT CALLBACK ThreadRecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 100) procedureThread = std::this_thread::get_id();
  return windowtest::RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(MessageQueueTest, SendFromAnotherThreadRunsOnTheWindowsThread) {
  HWND window = Create();
  // The swapped procedure records which thread runs WM_USER + 100.
  SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(ThreadRecordingProcedure)));
  LRESULT answer = 0;
  std::thread sender([&] {
    // The send waits until the window's thread runs the procedure, which happens inside that
    // thread's GetMessageA. The post that follows is what GetMessageA returns.
    answer = SendMessageA(window, WM_USER + 100, 0, 0);
    PostMessageA(window, WM_USER + 8, 0, 0);  // ends the main thread's wait
  });
  MSG message;
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
  sender.join();
  EXPECT_EQ(message.message, WM_USER + 8u) << "a sent message is delivered, not returned";
  EXPECT_EQ(answer, 1234);
  EXPECT_EQ(procedureThread.load(), std::this_thread::get_id());
}

TEST_F(MessageQueueTest, AnIdleGetMessageUsesNoProcessorTime) {
  std::atomic<HWND> window{nullptr};
  uint64_t usedWhileWaiting = 0;
  MSG received = {};
  std::thread waiter([&] {
    // The window is created on the waiter thread so that the post reaches that thread's queue.
    // HWND_MESSAGE makes it message-only.
    HWND own =
        CreateWindowExA(0, windowtest::RecordingClass, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    MSG message;
    // The first peek runs the queue's setup before the clock is read, so one-time work is not
    // counted.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue's code has run once
    uint64_t before = kwtesting::ThreadProcessorMicroseconds();
    // The window is published only after the clock reading, so the main thread's one-second sleep
    // falls inside the measured span.
    window = own;
    GetMessageA(&received, nullptr, 0, 0);
    usedWhileWaiting = kwtesting::ThreadProcessorMicroseconds() - before;
    DestroyWindow(own);
  });
  while (window.load() == nullptr) Sleep(1);
  Sleep(1000);  // the waiter sits idle in GetMessageA meanwhile
  PostMessageA(window, WM_USER + 9, 0, 0);
  waiter.join();
  EXPECT_EQ(received.message, WM_USER + 9u);
  // 50000 microseconds is 5% of the second spent waiting.
  EXPECT_LT(usedWhileWaiting, 50000u) << "microseconds of processor time used during about 1 s of waiting";
}

TEST_F(MessageQueueTest, WatchedDescriptorsWakeTheWaitAndRunTheirCallback) {
  HWND window = Create();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::vector<short> readiness;
  // When ends[0] becomes readable, the callback runs on this thread inside the message wait. It
  // reads one byte and posts it as wParam, and that post ends GetMessageA.
  int watch = kwplatform::WatchDescriptor(ends[0], POLLIN, [&](int descriptor, short events) {
    char byte;
    EXPECT_EQ(read(descriptor, &byte, 1), 1);
    readiness.push_back(events);
    PostMessageA(window, WM_USER + 10, static_cast<WPARAM>(byte), 0);
  });
  // 0 marks a watch that failed.
  ASSERT_NE(watch, 0);
  std::thread writer([&] {
    Sleep(100);
    EXPECT_EQ(write(ends[1], "x", 1), 1);
  });
  MSG message;
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
  writer.join();
  EXPECT_EQ(message.message, WM_USER + 10u);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>('x'));
  EXPECT_EQ(readiness, std::vector<short>({POLLIN}));

  // With no events watched the descriptor stays unread; PeekMessageA polls without waiting.
  EXPECT_TRUE(kwplatform::ChangeWatchedEvents(watch, 0));
  ASSERT_EQ(write(ends[1], "y", 1), 1);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(kwplatform::ChangeWatchedEvents(watch, POLLIN));
  EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>('y'));

  EXPECT_TRUE(kwplatform::UnwatchDescriptor(watch));
  // A second unwatch fails because the id is gone.
  EXPECT_FALSE(kwplatform::UnwatchDescriptor(watch));
  close(ends[0]);
  close(ends[1]);
}

}  // namespace

// The idle handler is a person acting while a loop has nothing to do: it is asked again after
// every action, its posts are retrieved in order, and a declining handler lets the loop wait.
TEST_F(MessageQueueTest, IdleHandlerActsWhenALoopFindsNothingUntilItDeclines) {
  HWND window = Create();
  int actions = 0;
  int nestedRetrievals = 0;
  // The handler posts WM_USER + 20, 21 and 22 on its first three calls and declines on the fourth.
  // Each post is delivered before the handler is asked again.
  kwtesting::SetIdleHandler([&] {
    MSG nested;
    // A retrieval from inside the handler does not ask the handler again.
    if (!PeekMessageA(&nested, nullptr, 0, 0, PM_NOREMOVE)) nestedRetrievals++;
    if (actions == 3) return false;
    PostMessageA(window, WM_USER + 20 + actions++, 0, 0);
    return true;
  });
  Received().clear();
  EXPECT_EQ(kwtesting::PumpMessages(), kwtesting::PumpOutcome::QueueEmpty);
  EXPECT_EQ(ReceivedNumbers(), std::vector<UINT>({WM_USER + 20, WM_USER + 21, WM_USER + 22}));
  EXPECT_EQ(nestedRetrievals, 4);

  // GetMessageA waits once the handler declines; a timer ends the wait.
  SetTimer(window, 7, 10, nullptr);
  MSG message;
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  KillTimer(window, 7);
  // Removes the handler, whose lambda holds references to this test's locals.
  kwtesting::SetIdleHandler(nullptr);
}
