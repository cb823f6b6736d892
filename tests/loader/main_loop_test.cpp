/*
 * Tests three parts of the main loop: quitting through hook functions that stand in for the window
 * layer, how each loop turn waits when only timed work is pending, and building a cursor from a
 * resource. QuitTest installs counting hooks in SetUp and clears them in TearDown, so later tests
 * run with no hooks set. TimedWorkTest installs an anyLanguageWindow hook that always reports an
 * open window. The counters at namespace scope are shared by every test; SetUp resets them, but
 * each quit test sets windowRefuses itself.
 */
#include "loader/main_loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/testing/testing.h"
#include "system/mouse_cursor.h"

namespace {

int closeRequests;
int windowsClosed;
bool windowRefuses;

// Counts every close request and agrees to close unless windowRefuses is set.
bool AskWindows() {
  closeRequests++;
  return !windowRefuses;
}

void CloseWindows() { windowsClosed++; }

class QuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    closeRequests = windowsClosed = 0;
    TheMainLoopHooks().askWindowsToClose = AskWindows;
    TheMainLoopHooks().closeAllWindows = CloseWindows;
  }
  void TearDown() override {
    TheMainLoopHooks().askWindowsToClose = nullptr;
    TheMainLoopHooks().closeAllWindows = nullptr;
  }
};

TEST_F(QuitTest, RefusedCancelCloseLeavesEveryWindowOpen) {
  windowRefuses = true;
  ApplicationQuit();  // refused: returns, raises nothing
  EXPECT_EQ(closeRequests, 1);
  EXPECT_EQ(windowsClosed, 0);
  EXPECT_FALSE(QuitFlag());
  windowRefuses = false;
  // The second quit can close the windows only if the refused attempt left no quit marked as in
  // progress.
  EXPECT_TRUE(RequestQuit()) << "the refusal cleared the quit in progress";
  EXPECT_EQ(windowsClosed, 1);
}

TEST_F(QuitTest, AcceptedQuitEndsTheProcessSilently) {
  windowRefuses = false;
  // EXPECT_EXIT runs ApplicationQuit in a child process, which must exit with code 0 and write
  // nothing to standard error.
  EXPECT_EXIT(ApplicationQuit(), ::testing::ExitedWithCode(0), "^$");
}

// The loop with a language window open and only timed work: each turn waits for a message or
// for the work to fall due, and runs the work no earlier than that.
class TimedWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firings.clear();
    TheMainLoopHooks().anyLanguageWindow = [] { return true; };
  }
  void TearDown() override { TheMainLoopHooks().anyLanguageWindow = nullptr; }

  // Inline static, so no definition is needed outside the class; SetUp clears it before each test.
  static inline std::vector<uint32_t> firings;
};

TEST_F(TimedWorkTest, TurnsWaitForTheTimerAndFireItWhenDue) {
  int16_t mode = 2;
  int32_t period = 40;
  uint32_t lastFiring = GetTickCount();
  // The timer reads mode, period and the last firing time through pointers, so these locals must
  // outlive its registration; UnregisterLoopTimer runs before they go out of scope.
  LoopTimer timer = {nullptr, &mode, &period, &lastFiring, [](LoopTimer*) { firings.push_back(GetTickCount()); }};
  RegisterLoopTimer(&timer);
  const uint32_t start = lastFiring;
  int turns = 0;
  while (firings.size() < 3) {
    RunLoopIteration();
    turns++;
  }
  UnregisterLoopTimer(&timer);
  // A loop that looked without waiting would turn thousands of times in 120 ms.
  EXPECT_LE(turns, 9) << "the turns wait for the timer";
  // Unsigned subtraction keeps each gap correct even if the tick count wraps between readings.
  EXPECT_GE(firings[0] - start, 40u);
  EXPECT_GE(firings[1] - firings[0], 40u) << "never before the period has passed";
  EXPECT_GE(firings[2] - firings[1], 40u);
}

TEST_F(TimedWorkTest, TurnsWaitForThePeriodicTask) {
  static int runs;
  runs = 0;
  // The last two fields are a start reading and a period, both in 16 ms units: 3 × 16 gives the 48
  // ms period named in the message below.
  PeriodicTask task = {[](PeriodicTask*) { runs++; }, nullptr, GetTickCount() / 16, 3};
  RegisterPeriodicTask(&task);
  int turns = 0;
  while (runs < 2) {
    RunLoopIteration();
    turns++;
  }
  UnregisterPeriodicTask(&task);
  EXPECT_LE(turns, 8) << "two periods of 48 ms take a few waiting turns";
}

// A message ends the wait at once: with a ten-second timer, the turn dispatches a message
// posted from another thread and returns long before the timer is due.
int delivered;

// Counts only the test's own user message; every message, that one included, goes on to
// DefWindowProcA.
LRESULT WINAPI CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 7) delivered++;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TimedWorkTest, AMessageEndsTheWaitForTimedWork) {
  delivered = 0;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = CountingProcedure;
  windowClass.lpszClassName = "TimedWorkTestWindow";
  RegisterClassA(&windowClass);
  // A 1 × 1 window with no WS_VISIBLE style, owned by this thread, so messages posted to it reach
  // this thread's loop.
  HWND window = CreateWindowExA(0, "TimedWorkTestWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  int16_t mode = 2;
  int32_t period = 10000;
  uint32_t lastFiring = GetTickCount();
  LoopTimer timer = {nullptr, &mode, &period, &lastFiring, [](LoopTimer*) { firings.push_back(GetTickCount()); }};
  RegisterLoopTimer(&timer);
  // The thread posts its message 30 ms in, while the turn is waiting on a timer that is not due
  // for 10 s.
  std::thread poster([window] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessageA(window, WM_USER + 7, 0, 0);
  });
  while (delivered == 0) RunLoopIteration();
  poster.join();
  UnregisterLoopTimer(&timer);
  DestroyWindow(window);
  EXPECT_TRUE(firings.empty()) << "the message came first, and its turn did not wait for the timer";
}

TEST(CursorResourceTest, HotSpotAndPlanesComeFromTheResource) {
  // Layout: 32 image bytes and then 32 mask bytes, 2 bytes for each of 16 rows, followed by two
  // big-endian 16-bit hot-spot values with the vertical one first. Here bytes 64–65 are 0, 3 and
  // bytes 66–67 are 0, 7, giving y = 3 and x = 7.
  uint8_t resource[68] = {};
  for (int row = 0; row < 16; row++) {
    resource[row * 2] = 0x80;       // image
    resource[32 + row * 2] = 0xC0;  // mask
  }
  resource[64] = 0, resource[65] = 3;  // vertical
  resource[66] = 0, resource[67] = 7;  // horizontal
  HCURSOR cursor = CreateCursorFromResource(nullptr, resource);
  kwtesting::CursorDescription description;
  ASSERT_TRUE(kwtesting::DescribeCursor(cursor, &description));
  EXPECT_EQ(description.hotSpotX, 7);
  EXPECT_EQ(description.hotSpotY, 3);
  // The 16 × 16 image is placed in a 32 × 32 cursor at 4 bytes a row, so each plane is 128 bytes.
  EXPECT_EQ(description.width, 32);
  EXPECT_EQ(description.height, 32);
  ASSERT_EQ(description.xorPlane.size(), 128u);
  // 0x80 ^ 0xC0 = 0x40 and ~0xC0 = 0x3F. Byte 2 is still row 0 but past column 16, and byte 64 is
  // the start of row 16, so both lie outside the image.
  EXPECT_EQ(description.xorPlane[0], 0x80 ^ 0xC0);
  EXPECT_EQ(description.andPlane[0], static_cast<uint8_t>(~0xC0));
  EXPECT_EQ(description.andPlane[2], 0xFF) << "outside the 16 x 16 corner the cursor is transparent";
  EXPECT_EQ(description.xorPlane[4 * 16], 0);
}

}  // namespace
