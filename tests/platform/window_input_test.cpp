// Input through the layer's input path: hit testing, mouse messages, capture, mouse
// activation, cursors, keys and characters, and the close box.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/window_test_support.h"

namespace {

using namespace windowtest;

// Answers HTTRANSPARENT to every hit test, so a window of this class is skipped and the point goes
// to what lies beneath it.
LRESULT CALLBACK TransparentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcA(window, message, wParam, lParam);
}

class InputTest : public WindowTest {
 protected:
  // Runs the fixture's own setup first, then registers the class that uses TransparentProcedure
  // for the hit-testing test.
  void SetUp() override {
    WindowTest::SetUp();
    RegisterExtraClass("KWTestTransparent", TransparentProcedure);
  }

  // A borderless popup at (100, 100), 300 x 200: its client coordinates are the screen's less 100.
  HWND CreateStage() { return CreateAt(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200); }
};

// stage sits at screen (100, 100), so each direct child's screen rectangle is its client rectangle
// plus 100. lower, for example, covers (100, 100) to (300, 250).
TEST_F(InputTest, TheDeepestEnabledVisibleWindowOnTopIsHit) {
  HWND stage = CreateStage();
  HWND lower = CreateAt(WS_CHILD | WS_VISIBLE, stage, 0, 0, 200, 150);
  HWND inner = CreateAt(WS_CHILD | WS_VISIBLE, lower, 10, 10, 40, 40);
  // upper covers screen (200, 150) to (300, 250) and overlaps lower there.
  HWND upper = CreateAt(WS_CHILD | WS_VISIBLE, stage, 100, 50, 100, 100);  // later: on top of lower
  // The disabled child covers screen (320, 100) to (400, 180). The child made next covers the same
  // area and must not be hit either.
  HWND disabled = CreateAt(WS_CHILD | WS_VISIBLE | WS_DISABLED, stage, 220, 0, 80, 80);
  CreateAt(WS_CHILD | WS_VISIBLE, disabled, 0, 0, 80, 80);
  // A hidden child over screen (320, 200) to (400, 300).
  CreateAt(WS_CHILD, stage, 220, 100, 80, 100);  // hidden
  // A group box lying over the right part lets clicks through to what lies beneath.
  CreateWindowExA(0, "KWTestTransparent", "", WS_CHILD | WS_VISIBLE, 150, 0, 150, 200, stage, nullptr, nullptr,
                  nullptr);
  struct Case {
    const char* name;
    POINT screen;
    HWND expected;
  };
  // (120, 120) is client (20, 20) of stage and (10, 10) of lower, the corner of inner. (260, 200)
  // lies under the transparent box made last, so the next window down, upper, is hit.
  const Case cases[] = {
      {"grandchild", {120, 120}, inner},
      {"later sibling over the earlier", {210, 160}, upper},
      {"earlier sibling where alone", {120, 230}, lower},
      {"under the group box", {260, 200}, upper},
      {"disabled child: its parent", {340, 140}, stage},
      {"hidden child: its parent", {340, 250}, stage},
      {"outside every window", {50, 50}, nullptr},
  };
  // WindowFromPoint takes a screen point and returns null when no window contains it.
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.screen), c.expected) << c.name;
}

TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndModifierKeys) {
  HWND stage = CreateStage();
  HWND child = CreateAt(WS_CHILD | WS_VISIBLE | WS_BORDER, stage, 20, 30, 100, 100);
  // Pumping and clearing first keeps messages from creating the windows out of the recorded
  // sequence.
  kwtesting::PumpMessages();
  Received().clear();
  // One click with Shift and Control held, recorded as a move, a press and a release, all to the
  // child.
  kwtesting::Click(150, 160, kwtesting::ShiftKey | kwtesting::ControlKey);
  kwtesting::PumpMessages();
  EXPECT_EQ(ReceivedAmong({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            Sequence({{child, WM_MOUSEMOVE}, {child, WM_LBUTTONDOWN}, {child, WM_LBUTTONUP}}));
  // The child's client area starts at 100 + 20 + 1 (its border).
  const LPARAM where = MAKELPARAM(150 - 121, 160 - 131);
  EXPECT_EQ(FirstReceived(child, WM_LBUTTONDOWN)->lParam, where);
  // The press carries MK_LBUTTON with the modifiers. By the release the button is no longer down,
  // so only the modifiers remain.
  EXPECT_EQ(FirstReceived(child, WM_LBUTTONDOWN)->wParam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(FirstReceived(child, WM_LBUTTONUP)->wParam, MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(FirstReceived(child, WM_MOUSEMOVE)->lParam, where);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 150);
  EXPECT_EQ(cursor.y, 160);
  // The click releases its modifiers afterwards, so the logical Shift state is up again.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "released after the click";
  // GetMessagePos gives the screen position of the last message retrieved, with x in the low word
  // and y in the high word.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(150, 160)));

  // The press on the child's border is a non-client one, with the hit code and the screen point.
  Received().clear();
  // The child's window rectangle starts at screen x 120, so (120, 140) lands on its one-pixel left
  // border.
  kwtesting::Click(120, 140);
  kwtesting::PumpMessages();
  const windowtest::ReceivedMessage* border = FirstReceived(child, WM_NCLBUTTONDOWN);
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->wParam, static_cast<WPARAM>(HTBORDER));
  EXPECT_EQ(border->lParam, MAKELPARAM(120, 140));
}

// Takes capture on the press and gives it up on the release, then passes the message on to
// RecordingProcedure as usual.
LRESULT CALLBACK CapturingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) SetCapture(window);
  if (message == WM_LBUTTONUP) ReleaseCapture();
  return windowtest::RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(InputTest, TheCapturingWindowGetsEveryMouseMessageWithSignedCoordinates) {
  HWND stage = CreateStage();
  HWND other = CreateAt(WS_CHILD | WS_VISIBLE, stage, 200, 0, 100, 200);
  HWND capturing = CreateAt(WS_CHILD | WS_VISIBLE, stage, 0, 0, 100, 100);
  // Puts CapturingProcedure in after creation, so this child captures on its own press.
  SetWindowLongA(capturing, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(CapturingProcedure)));
  kwtesting::PumpMessages();
  Received().clear();
  // Press inside, drag out beyond the window's top left, release there.
  kwtesting::Drag(150, 150, 40, 60, kwtesting::NoModifier, 2);
  kwtesting::PumpMessages();
  EXPECT_EQ(ReceivedAmong({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}).back(), std::make_pair(capturing, WM_LBUTTONUP));
  EXPECT_EQ(FirstReceived(other, WM_MOUSEMOVE), nullptr);
  const windowtest::ReceivedMessage* release = FirstReceived(capturing, WM_LBUTTONUP);
  ASSERT_NE(release, nullptr);
  // The end point becomes client (40 - 100, 60 - 100) = (-60, -40). Read as unsigned words these
  // would be large numbers, hence the casts to short.
  EXPECT_EQ(static_cast<short>(LOWORD(release->lParam)), 40 - 100);
  EXPECT_EQ(static_cast<short>(HIWORD(release->lParam)), 60 - 100);
  // Releasing capture notifies the window that held it.
  EXPECT_NE(FirstReceived(capturing, WM_CAPTURECHANGED), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);

  // Released: the next click goes to the window under the cursor.
  Received().clear();
  // (350, 150) is client (250, 50) of stage, inside other.
  kwtesting::Click(350, 150);
  kwtesting::PumpMessages();
  EXPECT_NE(FirstReceived(other, WM_LBUTTONDOWN), nullptr);
  EXPECT_EQ(FirstReceived(capturing, WM_LBUTTONDOWN), nullptr);
}

TEST_F(InputTest, MouseActivationDecidesActivationAndWhetherTheClickIsDelivered) {
  struct Case {
    LRESULT answer;
    bool activated;
    bool delivered;
  };
  // Each answer decides two things separately: whether the clicked window becomes active, and
  // whether the press that asked is delivered or eaten.
  const Case cases[] = {
      {MA_ACTIVATE, true, true},
      {MA_ACTIVATEANDEAT, true, false},
      {MA_NOACTIVATE, false, true},
      {MA_NOACTIVATEANDEAT, false, false},
  };
  for (const Case& c : cases) {
    HWND clicked = CreateStage();
    HWND child = CreateAt(WS_CHILD | WS_VISIBLE, clicked, 0, 0, 300, 200);
    // A second popup, created last, is the active window, so activating clicked is a change the
    // test can observe.
    HWND active = CreateAt(WS_POPUP | WS_VISIBLE, nullptr, 600, 100, 100, 100);
    ASSERT_EQ(GetActiveWindow(), active);
    kwtesting::PumpMessages();
    // Only clicked answers WM_MOUSEACTIVATE with the case's value; the child is left to default
    // handling.
    Answers() = {{clicked, WM_MOUSEACTIVATE, c.answer}};
    Received().clear();
    kwtesting::Click(150, 150);
    kwtesting::PumpMessages();
    // The child's default handling asks its parent, which decides.
    const windowtest::ReceivedMessage* asked = FirstReceived(child, WM_MOUSEACTIVATE);
    ASSERT_NE(asked, nullptr) << c.answer;
    // wParam names the top-level window to be activated, and lParam packs the hit code with the
    // mouse message that asked.
    EXPECT_EQ(asked->wParam, reinterpret_cast<WPARAM>(clicked)) << c.answer;
    EXPECT_EQ(asked->lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)) << c.answer;
    EXPECT_NE(FirstReceived(clicked, WM_MOUSEACTIVATE), nullptr) << c.answer;
    EXPECT_EQ(GetActiveWindow() == clicked, c.activated) << c.answer;
    if (c.activated) {
      // Activation by a click is reported as WA_CLICKACTIVE, and the activated window also rises
      // to the top of the z-order.
      EXPECT_EQ(LOWORD(FirstReceived(clicked, WM_ACTIVATE)->wParam), WA_CLICKACTIVE) << c.answer;
      EXPECT_EQ(GetTopWindow(nullptr), clicked) << c.answer;
    }
    EXPECT_EQ(FirstReceived(child, WM_LBUTTONDOWN) != nullptr, c.delivered) << c.answer;
    // The press asks for activation before its WM_SETCURSOR.
    std::vector<UINT> beforePress;
    for (const windowtest::ReceivedMessage& received : Received())
      if (received.window == child && (received.message == WM_MOUSEACTIVATE ||
                                       (received.message == WM_SETCURSOR && HIWORD(received.lParam) == WM_LBUTTONDOWN)))
        beforePress.push_back(received.message);
    EXPECT_EQ(beforePress, std::vector<UINT>({WM_MOUSEACTIVATE, WM_SETCURSOR})) << c.answer;
    // Destroying both windows lets each case start with fresh windows and a fresh active popup.
    DestroyWindow(clicked);
    DestroyWindow(active);
  }
}

// When the ChoosesCursor property is set, handles WM_SETCURSOR itself with the wait cursor and
// returns TRUE, which ends the default handling. Otherwise the message goes through
// RecordingProcedure.
LRESULT CALLBACK CursorChoosingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR && GetPropA(window, "ChoosesCursor")) {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return TRUE;
  }
  return windowtest::RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(InputTest, SetCursorAsksTheParentBeforeTheClassCursor) {
  // The child's class names the I-beam as its class cursor.
  RegisterExtraClass("KWTestIBeam", DefWindowProcA, 0, nullptr, LoadCursorA(nullptr, IDC_IBEAM));
  HWND stage = CreateStage();
  SetWindowLongA(stage, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(CursorChoosingParent)));
  CreateWindowExA(0, "KWTestIBeam", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, stage, nullptr, nullptr, nullptr);
  struct Case {
    bool parentChooses;
    LPCSTR expected;
  };
  for (const Case& c : {Case{false, IDC_IBEAM}, Case{true, IDC_WAIT}}) {
    // The property holds stage's own handle as a non-null marker, or null so that the parent
    // declines.
    SetPropA(stage, "ChoosesCursor", c.parentChooses ? stage : nullptr);
    // Clearing the cursor first means a cursor left from the previous pass cannot match.
    SetCursor(nullptr);
    // Both points, (150, 150) and (151, 150), lie in the child's client area. They differ so that
    // the two passes move to different points.
    kwtesting::MoveMouse(150 + c.parentChooses, 150);
    kwtesting::PumpMessages();
    EXPECT_EQ(kwtesting::CurrentCursor(), LoadCursorA(nullptr, c.expected)) << c.parentChooses;
  }
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  // CS_DBLCLKS turns the second press of a quick pair into WM_LBUTTONDBLCLK, while the release
  // after it stays a plain WM_LBUTTONUP.
  RegisterExtraClass("KWTestDoubleClicks", RecordingProcedure, CS_DBLCLKS);
  struct Case {
    const char* className;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {windowtest::RecordingClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {"KWTestDoubleClicks", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    HWND window = CreateWindowExA(0, c.className, "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    kwtesting::PumpMessages();
    Received().clear();
    kwtesting::Click(120, 120);
    // The second click lands one pixel off the first and still counts as a double click for the
    // class that asks for them.
    kwtesting::Click(121, 120);
    kwtesting::PumpMessages();
    // Only the button messages are kept, reduced to their numbers, so moves and other traffic do
    // not affect the comparison.
    Sequence pairs = ReceivedAmong({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    std::vector<UINT> numbers;
    for (const auto& pair : pairs) numbers.push_back(pair.second);
    EXPECT_EQ(numbers, c.expected) << c.className;
    DestroyWindow(window);
  }
}

// Two presses on a window with a press on another window between them are two clicks.
TEST_F(InputTest, APressElsewhereBetweenTwoPressesIsNoDoubleClick) {
  // Both windows use the double-click class, so only the press on other in between keeps the
  // second press on first a plain WM_LBUTTONDOWN.
  RegisterExtraClass("KWTestDoubleClicks", RecordingProcedure, CS_DBLCLKS);
  HWND first = CreateWindowExA(0, "KWTestDoubleClicks", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  HWND other = CreateWindowExA(0, "KWTestDoubleClicks", "", WS_POPUP | WS_VISIBLE, 200, 100, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  kwtesting::PumpMessages();
  Received().clear();
  kwtesting::Click(120, 120);
  kwtesting::Click(220, 120);
  kwtesting::Click(120, 120);
  kwtesting::PumpMessages();
  std::vector<UINT> presses;
  for (const auto& [window, number] : ReceivedAmong({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}))
    if (window == first) presses.push_back(number);
  EXPECT_EQ(presses, std::vector<UINT>({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  DestroyWindow(first);
  DestroyWindow(other);
}

// The GetKeyState(VK_SHIFT) value KeyStateRecorder last saw. It is negative when the high bit, key
// down, is set.
SHORT shiftStateAtKey = 0;

LRESULT CALLBACK KeyStateRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Skips Shift's own key-down, so the value comes from the A key's message.
  if (message == WM_KEYDOWN && wParam != VK_SHIFT) shiftStateAtKey = GetKeyState(VK_SHIFT);
  return windowtest::RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(InputTest, KeysGoToTheFocusElseTheActiveWindowAndTranslateIntoCharacters) {
  HWND top = CreateStage();
  HWND field = CreateAt(WS_CHILD | WS_VISIBLE, top, 0, 0, 100, 20);
  SetWindowLongA(field, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(KeyStateRecorder)));
  SetFocus(field);
  kwtesting::PumpMessages();
  Received().clear();
  kwtesting::PressKey('A', kwtesting::ShiftKey);
  kwtesting::PumpMessages();
  // The focus gets Shift down, A down, the character translated from A, then A up and Shift up.
  EXPECT_EQ(ReceivedNumbers(field), std::vector<UINT>({WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
  EXPECT_LT(shiftStateAtKey, 0) << "Shift is down while the key's message is handled";
  const windowtest::ReceivedMessage* character = FirstReceived(field, WM_CHAR);
  // With Shift held, the character is the capital letter.
  EXPECT_EQ(character->wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ((character->lParam >> 16) & 0xFF, 0x1E) << "the scan code of A";
  const windowtest::ReceivedMessage* release = &Received().back();
  EXPECT_EQ(release->message, static_cast<UINT>(WM_KEYUP));
  // Bits 30 and 31 of a key-up's lParam are both set: the key was down before and is now going up.
  EXPECT_EQ(static_cast<DWORD>(release->lParam) >> 30, 3u) << "previous state and transition bits";

  Received().clear();
  // TypeText reports whether every character could be typed. The characters arrive in order as
  // WM_CHAR.
  ASSERT_TRUE(kwtesting::TypeText("hi, 4!"));
  kwtesting::PumpMessages();
  std::string typed;
  for (const windowtest::ReceivedMessage& received : Received())
    if (received.message == WM_CHAR) typed += static_cast<char>(received.wParam);
  EXPECT_EQ(typed, "hi, 4!");
  EXPECT_FALSE(kwtesting::TypeText("\xE9")) << "no key types it";

  // Without a focus, keys go to the active window.
  SetFocus(nullptr);
  Received().clear();
  kwtesting::PressKey(VK_ESCAPE);
  kwtesting::PumpMessages();
  EXPECT_EQ(ReceivedAmong({WM_KEYDOWN}), Sequence({{top, WM_KEYDOWN}}));
  EXPECT_EQ(FirstReceived(top, WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_ESCAPE));
}

// The wheel turns for the focus wherever the pointer is, and the default handling passes it up
// from child to parent until a window handles it.
TEST_F(InputTest, TheWheelGoesToTheFocusAndClimbsToTheParentsUnhandled) {
  HWND top = CreateStage();
  HWND panel = CreateAt(WS_CHILD | WS_VISIBLE, top, 0, 0, 200, 100);
  HWND field = CreateAt(WS_CHILD | WS_VISIBLE, panel, 0, 0, 100, 20);
  HWND elsewhere = CreateAt(WS_CHILD | WS_VISIBLE, top, 0, 150, 100, 20);
  SetFocus(field);
  kwtesting::PumpMessages();
  // handler is given an answer of 0 to WM_MOUSEWHEEL, which stops the climb at that window. With
  // no handler, the message climbs all the way to top.
  const struct {
    const char* name;
    HWND handler;  // answers the wheel itself; null: none does
    Sequence expected;
  } cases[] = {
      {"unhandled", nullptr, {{field, WM_MOUSEWHEEL}, {panel, WM_MOUSEWHEEL}, {top, WM_MOUSEWHEEL}}},
      {"handled by the panel", panel, {{field, WM_MOUSEWHEEL}, {panel, WM_MOUSEWHEEL}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Answers().clear();
    if (row.handler != nullptr) Answers().emplace_back(row.handler, WM_MOUSEWHEEL, 0);
    Received().clear();
    // The pointer rests over elsewhere, which lacks the focus, yet the focus gets the wheel.
    POINT over = kwtesting::ScreenPoint(elsewhere, 5, 5);
    kwtesting::TurnMouseWheel(over.x, over.y, -2 * WHEEL_DELTA, kwtesting::ControlKey);
    kwtesting::PumpMessages();
    EXPECT_EQ(ReceivedAmong({WM_MOUSEWHEEL}), row.expected);
    for (const windowtest::ReceivedMessage& received : Received()) {
      if (received.message != WM_MOUSEWHEEL) continue;
      // The high word of wParam is the signed delta, here -2 * 120 = -240 for two notches toward
      // the user. The low word carries the modifier keys.
      EXPECT_EQ(static_cast<short>(HIWORD(received.wParam)), -2 * WHEEL_DELTA);
      EXPECT_EQ(LOWORD(received.wParam), MK_CONTROL);
      EXPECT_EQ(received.lParam, MAKELPARAM(over.x, over.y)) << "the pointer's screen position";
    }
  }
  // Without a focus the active window takes it.
  SetFocus(nullptr);
  Received().clear();
  // The point (10, 10) is outside the stage, and the active stage still takes the turn.
  kwtesting::TurnMouseWheel(10, 10, WHEEL_DELTA);
  kwtesting::PumpMessages();
  EXPECT_EQ(ReceivedAmong({WM_MOUSEWHEEL}), Sequence({{top, WM_MOUSEWHEEL}}));
}

// GetKeyState is the logical state as of the message being handled; GetAsyncKeyState the
// physical state now. Swapped buttons make the physical right button the logical left one.
TEST_F(InputTest, SwappedButtonsSendTheLeftButtonsMessagesForTheRightButton) {
  HWND stage = CreateStage();
  kwtesting::PumpMessages();
  // Buttons start unswapped. Each pass sets the swap, checks it, and restores the normal state at
  // its end.
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "normal");
    // SwapMouseButton returns the previous state, which is unswapped at the start of every pass.
    EXPECT_EQ(SwapMouseButton(swap), FALSE);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), swap ? 1 : 0);
    Received().clear();
    // The physical right button is pressed and held. Which message it produces depends on the
    // swap.
    kwtesting::PressMouseButton(150, 150, kwtesting::MouseButton::Right);
    kwtesting::PumpMessages();
    EXPECT_EQ(ReceivedAmong({WM_LBUTTONDOWN, WM_RBUTTONDOWN}),
              Sequence({{stage, static_cast<UINT>(swap ? WM_LBUTTONDOWN : WM_RBUTTONDOWN)}}));
    EXPECT_NE(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0) << "the physical right button is down";
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    // GetKeyState follows the logical button, so VK_LBUTTON reads down only when the buttons are
    // swapped.
    EXPECT_EQ((GetKeyState(VK_LBUTTON) & 0x8000) != 0, swap) << "the logical state";
    kwtesting::ReleaseMouseButton(150, 150, kwtesting::MouseButton::Right);
    kwtesting::PumpMessages();
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    // Restoring returns the state just set (TRUE after the swapped pass) and leaves the buttons
    // unswapped for what follows.
    EXPECT_EQ(SwapMouseButton(FALSE), swap ? TRUE : FALSE);
  }
  // Keys: the high bit while held, whatever the key.
  kwtesting::PressKeyDown('Q');
  kwtesting::PumpMessages();
  // The cast to unsigned short shows the value is exactly the high bit, with no other bit set.
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('Q')), 0x8000u);
  kwtesting::ReleaseKey('Q');
  kwtesting::PumpMessages();
  EXPECT_EQ(GetAsyncKeyState('Q'), 0);
  // Values outside the virtual key codes, such as -1 and 0x1000, read as 0.
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(0x1000), 0);
}

TEST_F(InputTest, ADisabledWindowTakesNoClickAndBeeps) {
  // owner and its child fill screen (100, 100) to (400, 300). The popup created after them is the
  // active window and must stay so.
  HWND owner = CreateStage();
  HWND child = CreateAt(WS_CHILD | WS_VISIBLE, owner, 0, 0, 300, 200);
  HWND dialog = CreateAt(WS_POPUP | WS_VISIBLE, nullptr, 600, 100, 100, 100);
  EnableWindow(owner, FALSE);
  kwtesting::PumpMessages();
  kwtesting::ClearBeeps();
  Received().clear();
  kwtesting::Click(150, 150);
  kwtesting::PumpMessages();
  // While owner is disabled, no mouse-activation or button message reaches either window.
  EXPECT_EQ(ReceivedAmong({WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}), Sequence());
  const ReceivedMessage* cursor = FirstReceived(owner, WM_SETCURSOR);
  ASSERT_NE(cursor, nullptr);
  // The disabled window is told HTERROR in the low word of WM_SETCURSOR's lParam, and its child is
  // not asked at all.
  EXPECT_EQ(static_cast<short>(LOWORD(cursor->lParam)), HTERROR);
  EXPECT_EQ(kwtesting::BeepsSounded(), std::vector<unsigned>({0})) << "the press beeps";
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(FirstReceived(child, WM_SETCURSOR), nullptr);
}

TEST_F(InputTest, TheCloseBoxClosesTheWindowThroughWmClose) {
  // WS_OVERLAPPEDWINDOW includes the caption and system menu that carry a close box; the popup
  // stage has neither.
  HWND framed = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND bare = CreateStage();
  // ClickCloseBox reports false when the window has no close box to click.
  EXPECT_FALSE(kwtesting::ClickCloseBox(bare)) << "no caption, no close box";
  ShowWindow(framed, SW_SHOW);
  kwtesting::PumpMessages();
  Received().clear();
  // The close box acts on release: the non-client button-up becomes a system command, which leads
  // to WM_CLOSE, which leads to destruction.
  ASSERT_TRUE(kwtesting::ClickCloseBox(framed));
  kwtesting::PumpMessages();
  EXPECT_EQ(ReceivedAmong({WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            Sequence({{framed, WM_NCLBUTTONUP}, {framed, WM_SYSCOMMAND}, {framed, WM_CLOSE}, {framed, WM_DESTROY}}));
  EXPECT_FALSE(IsWindow(framed));
}

// Alt+F4 with the focus in a child closes the top-level window the same way; F4 alone does not.
TEST_F(InputTest, AltF4ClosesTheTopLevelWindowThroughWmClose) {
  HWND framed = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = CreateAt(WS_CHILD | WS_VISIBLE, framed, 10, 10, 50, 50);
  kwtesting::PumpMessages();
  SetFocus(child);
  Received().clear();
  // F4 without Alt is an ordinary key and leaves the window open.
  kwtesting::PressKey(VK_F4);
  kwtesting::PumpMessages();
  EXPECT_TRUE(IsWindow(framed));
  kwtesting::PressKey(VK_F4, kwtesting::AltKey);
  kwtesting::PumpMessages();
  // The keys go to the child that has the focus, but the system command goes to the top-level
  // window. That window is then destroyed before its child.
  EXPECT_EQ(ReceivedAmong({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            Sequence({{child, WM_SYSKEYDOWN}, {child, WM_SYSKEYDOWN}, {framed, WM_SYSCOMMAND}, {framed, WM_CLOSE},
                      {framed, WM_DESTROY}, {child, WM_DESTROY}}))
      << "Alt, then F4";
  EXPECT_FALSE(IsWindow(framed));
}

// The messages are fed in out of priority order, so the expected order comes from the queue:
// posted messages and input in arrival order, then paint, then the timer last.
TEST_F(InputTest, QueuedInputWaitsBehindPostedMessagesAndBeforePaintAndTimers) {
  HWND window = CreateStage();
  kwtesting::PumpMessages();
  Received().clear();
  SetTimer(window, 1, 10, nullptr);
  PostMessageA(window, WM_USER + 1, 0, 0);
  kwtesting::PressKey('Q');
  PostMessageA(window, WM_USER + 2, 0, 0);
  InvalidateRect(window, nullptr, FALSE);
  // The 20 ms sleep lets the 10 ms timer fall due before pumping, so the timer's last place comes
  // from its priority and not from timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Pumping continues until the timer arrives, by which point the earlier messages have been
  // handled.
  kwtesting::PumpMessages([&] { return FirstReceived(window, WM_TIMER) != nullptr; });
  KillTimer(window, 1);
  EXPECT_EQ(ReceivedAmong({WM_USER + 1, WM_KEYDOWN, WM_USER + 2, WM_PAINT, WM_TIMER}),
            Sequence({{window, WM_USER + 1}, {window, WM_KEYDOWN}, {window, WM_USER + 2}, {window, WM_PAINT},
                      {window, WM_TIMER}}));
}

}  // namespace
