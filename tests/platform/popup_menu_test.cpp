// Popup menus of TrackPopupMenu and TrackPopupMenuEx, used with the mouse and the keyboard:
// the choice sent as WM_COMMAND or returned, the alignment flags, the rectangle to keep clear,
// right-button tracking, and the messages with and without TPM_NONOTIFY.
#include <gtest/gtest.h>

#include "tests/platform/menu_test_support.h"

namespace {

using namespace menutest;

// Each test gets a new window and a popup menu at positions 0 "&Cut", 1 "C&opy", 2 separator, 3
// "&Paste", 4 "&More". TrackPopupMenu does not return until the menu closes, so every test hands
// its steps to WhenIdle before it opens the menu.
class PopupMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // ASSERT_NE in SetUp stops the test early, so no test body runs without an owner window.
    window_ = CreateWithBar(nullptr);
    ASSERT_NE(window_, nullptr);
    // "&Cut" 2000, "C&opy" 2001, a separator, "&Paste" 2002 (grey), "&More" (a submenu: "&Deep" 2100).
    menu_ = CreatePopupMenu();
    // The submenu is created before the item that holds it, because MF_POPUP passes its handle as
    // the item's identifier.
    more_ = CreatePopupMenu();
    AppendMenuA(more_, MF_STRING, 2100, "&Deep");
    AppendMenuA(menu_, MF_STRING, 2000, "&Cut");
    AppendMenuA(menu_, MF_STRING, 2001, "C&opy");
    AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu_, MF_STRING | MF_GRAYED, 2002, "&Paste");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(more_), "&More");
  }
  void TearDown() override {
    // Only menu_ is destroyed; DestroyMenu also destroys the submenus attached to it, which frees
    // more_.
    DestroyMenu(menu_);
    MenuTest::TearDown();
  }

  // The key is captured by value, so the step can run long after Press has returned.
  static std::function<bool()> Press(int key) {
    return [key] {
      kwtesting::PressKey(key);
      return true;
    };
  }
  // The item is a position in menu_, not a command identifier. Its rectangle is looked up when the
  // step runs, while the popup is open. Looking it up earlier would give no on-screen rectangle.
  std::function<bool()> Click(int item, kwtesting::MouseButton button = kwtesting::MouseButton::Left) {
    return [this, item, button] {
      ClickAt(Centre(ItemRectangle(menu_, item)), button);
      return true;
    };
  }
  // The popup's window rectangle while it is open.
  std::function<bool()> Measure(RECT* shown) {
    // If no popup is open when the step runs, *shown is left unchanged. Callers therefore start
    // from an all-zero RECT.
    return [shown] {
      kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
      if (!loop.popups.empty()) *shown = WindowRectangle(loop.popups[0].window);
      return true;
    };
  }

  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU more_ = nullptr;
};

// The first step records the menu windows while the popup is open. The second clicks position 1,
// "C&opy", whose command is 2001.
TEST_F(PopupMenuTest, AClickOnAnItemChoosesItAndPostsItsCommand) {
  std::vector<kwtesting::WindowDescription> shown;
  WhenIdle({[&] {
              shown = MenuWindows();
              return true;
            },
            Click(1)});
  // Received() is cleared after the steps are queued, so the expected sequence holds only this
  // menu's messages.
  Received().clear();
  // Without TPM_RETURNCMD the result only reports success. The choice arrives as a posted
  // WM_COMMAND, so it is not in CommandsOf until the pump at 75.
  EXPECT_TRUE(TrackPopupMenu(menu_, 0, 150, 160, 0, window_, nullptr));
  EXPECT_TRUE(CommandsOf(window_).empty()) << "posted, not yet retrieved";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, window_);
  // No alignment flags means left and top alignment, so the window's top-left corner is the point
  // passed (150, 160).
  EXPECT_EQ(shown[0].windowRect.left, 150);
  EXPECT_EQ(shown[0].windowRect.top, 160);
  EXPECT_TRUE(MenuWindows().empty());
  kwtesting::PumpMessages();
  // WM_MENUSELECT comes twice: once while an item is highlighted and once after the popup is taken
  // down. WM_COMMAND comes last, after WM_EXITMENULOOP.
  Sequence expected = {{window_, WM_ENTERMENULOOP}, {window_, WM_INITMENU},        {window_, WM_INITMENUPOPUP},
                       {window_, WM_MENUSELECT},    {window_, WM_UNINITMENUPOPUP}, {window_, WM_MENUSELECT},
                       {window_, WM_EXITMENULOOP},  {window_, WM_COMMAND}};
  EXPECT_EQ(MenuMessages(), expected);
  EXPECT_EQ(ParametersOf(window_, WM_ENTERMENULOOP)[0].first, static_cast<WPARAM>(TRUE)) << "a popup menu";
  EXPECT_EQ(ParametersOf(window_, WM_INITMENU)[0].first, reinterpret_cast<WPARAM>(menu_));
  EXPECT_EQ(ParametersOf(window_, WM_INITMENUPOPUP)[0].first, reinterpret_cast<WPARAM>(menu_));
  EXPECT_EQ(ParametersOf(window_, WM_EXITMENULOOP)[0].first, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(CommandsOf(window_), std::vector<UINT>{2001});
}

TEST_F(PopupMenuTest, WithReturnCommandTheChoiceIsTheResultAndNothingIsPosted) {
  struct Case {
    const char* what;
    std::vector<std::function<bool()>> steps;
    int expected;
  };
  // Traces: two Downs highlight Cut, then Copy. Up from nothing highlights the last item, More;
  // Right opens it on Deep. 'O' is the access letter of "C&opy". The grey Paste ignores a click,
  // so Esc is needed. A click at (5, 5) falls outside a menu opened at (300, 200) and cancels it.
  const Case cases[] = {
      {"a click", {Click(0)}, 2000},
      {"Esc", {Press(VK_ESCAPE)}, 0},
      {"a grey item clicked, then Esc", {Click(3), Press(VK_ESCAPE)}, 0},
      {"Down, Down, Enter", {Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN)}, 2001},
      {"Up to the submenu, Right into it, Enter", {Press(VK_UP), Press(VK_RIGHT), Press(VK_RETURN)}, 2100},
      {"an access letter", {Press('O')}, 2001},
      {"an access letter of a submenu", {Press('M'), Press('D')}, 2100},
      {"a click outside", {[] {
                             kwtesting::Click(5, 5);
                             return true;
                           }},
       0},
  };
  for (const Case& c : cases) {
    WhenIdle(c.steps);
    Received().clear();
    // With TPM_RETURNCMD the result is the chosen command, or 0 when the menu was cancelled.
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 300, 200, 0, window_, nullptr), c.expected) << c.what;
    // Pumping first shows that nothing was posted either, rather than something merely not yet
    // retrieved.
    kwtesting::PumpMessages();
    EXPECT_TRUE(CommandsOf(window_).empty()) << c.what;
    EXPECT_TRUE(MenuWindows().empty()) << c.what;
  }
}

TEST_F(PopupMenuTest, AlignmentFlagsPlaceTheMenuAroundItsPoint) {
  RECT natural = {};
  // The menu's natural size is measured at the same point with the default alignment. Every case
  // below is derived from it.
  WhenIdle({Measure(&natural), Press(VK_ESCAPE)});
  TrackPopupMenu(menu_, TPM_RETURNCMD, 400, 300, 0, window_, nullptr);
  int width = natural.right - natural.left;
  int height = natural.bottom - natural.top;
  // These lower bounds make the halved offsets nonzero, so centring can be told apart from left or
  // top alignment.
  ASSERT_GT(width, 40);
  ASSERT_GT(height, 60);
  struct Case {
    UINT flags;
    int left;
    int top;
  };
  // Example: with a width of 100, TPM_CENTERALIGN expects left 350 and TPM_RIGHTALIGN expects left
  // 300. Vertical flags shift top by height / 2 or by height in the same way.
  const Case cases[] = {
      {TPM_LEFTALIGN | TPM_TOPALIGN, 400, 300},
      {TPM_CENTERALIGN, 400 - width / 2, 300},
      {TPM_RIGHTALIGN, 400 - width, 300},
      {TPM_VCENTERALIGN, 400, 300 - height / 2},
      {TPM_BOTTOMALIGN, 400, 300 - height},
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 400 - width, 300 - height},
  };
  for (const Case& c : cases) {
    RECT shown = {};
    WhenIdle({Measure(&shown), Press(VK_ESCAPE)});
    TrackPopupMenu(menu_, c.flags | TPM_RETURNCMD, 400, 300, 0, window_, nullptr);
    // Streaming c.flags labels a failure with the numeric flag value.
    EXPECT_EQ(shown.left, c.left) << c.flags;
    EXPECT_EQ(shown.top, c.top) << c.flags;
  }
  // At the screen's corner the menu opens left of and above its point.
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT cornered = {};
  WhenIdle({Measure(&cornered), Press(VK_ESCAPE)});
  // Five pixels from the bottom-right corner the menu cannot open right of or below the point. It
  // is expected to end exactly at the point instead.
  TrackPopupMenu(menu_, TPM_RETURNCMD, screenWidth - 5, screenHeight - 5, 0, window_, nullptr);
  EXPECT_EQ(cornered.right, screenWidth - 5);
  EXPECT_EQ(cornered.bottom, screenHeight - 5);
  // TrackPopupMenuEx keeps clear of a rectangle: beside it, or with TPM_VERTICAL under it.
  TPMPARAMS clear = {sizeof(TPMPARAMS), {390, 290, 450, 340}};
  RECT beside = {}, under = {};
  WhenIdle({Measure(&beside), Press(VK_ESCAPE)});
  TrackPopupMenuEx(menu_, TPM_RETURNCMD, 400, 300, window_, &clear);
  WhenIdle({Measure(&under), Press(VK_ESCAPE)});
  TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_VERTICAL, 400, 300, window_, &clear);
  // By default the menu moves right of the rectangle (left 450) and keeps the point's top. With
  // TPM_VERTICAL it keeps the point's left and moves below the rectangle (top 340).
  EXPECT_EQ(beside.left, 450);
  EXPECT_EQ(beside.top, 300);
  EXPECT_EQ(under.left, 400);
  EXPECT_EQ(under.top, 340);
}

// Click(0) chooses "&Cut" (2000). TPM_NONOTIFY suppresses every menu notification. Without
// TPM_RETURNCMD the WM_COMMAND is still posted, so it is the only message recorded.
TEST_F(PopupMenuTest, NoNotifyLeavesOnlyTheChoice) {
  WhenIdle({Click(0)});
  Received().clear();
  EXPECT_TRUE(TrackPopupMenu(menu_, TPM_NONOTIFY, 300, 200, 0, window_, nullptr));
  kwtesting::PumpMessages();
  EXPECT_EQ(MenuMessages(), (Sequence{{window_, WM_COMMAND}}));
  EXPECT_EQ(CommandsOf(window_), std::vector<UINT>{2000});
}

// A window that shows the popup menu where its right button goes down, as a context menu.
HMENU contextMenu;
// These globals are set before the right press, because a window procedure has no captures through
// which the test could reach it. contextChoice keeps TrackPopupMenu's result for the test to read.
int contextChoice;
// The menu opens inside the WM_RBUTTONDOWN handler, so tracking starts while the right button is
// still held. Every other message goes to RecordingProcedure.
LRESULT CALLBACK ContextProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONDOWN) {
    // The coordinates are cast to short so that negative client coordinates keep their sign. They
    // are then converted to screen coordinates, which TrackPopupMenu expects.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &point);
    contextChoice = TrackPopupMenu(contextMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, window, nullptr);
    return 0;
  }
  return RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(PopupMenuTest, TheRightButtonChoosesOnlyWithRightButtonTracking) {
  using kwtesting::MouseButton;
  // Without TPM_RIGHTBUTTON a right click on an item does nothing; outside the menu it closes it.
  std::string afterRightClick;
  // A right click on "&Cut" is made first. The menu count is read afterwards and stored as text;
  // "1" means the click left the popup open. The right click at (5, 5) then cancels it, which
  // makes the result 0.
  WhenIdle({Click(0, MouseButton::Right),
            [&] {
              afterRightClick = std::to_string(kwtesting::DescribeMenuLoop().popups.size());
              kwtesting::Click(5, 5, kwtesting::NoModifier, MouseButton::Right);
              return true;
            }});
  EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 300, 200, 0, window_, nullptr), 0);
  EXPECT_EQ(afterRightClick, "1");
  // With it, the menu opened by a right press chooses where that press is let go.
  RegisterExtraClass("KWTestContext", ContextProcedure);
  HWND context = CreateWindowExA(0, "KWTestContext", "", FrameStyle, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  contextMenu = menu_;
  // -1 tells "the handler never ran" apart from 0, a cancelled menu.
  contextChoice = -1;
  POINT press = kwtesting::ScreenPoint(context, 20, 20);
  // The press is queued input. PumpMessages at 213 delivers it, which opens the menu. The idle
  // step then moves the pointer over position 1 and lets the button go there, choosing 2001.
  kwtesting::PressMouseButton(press.x, press.y, MouseButton::Right);
  WhenIdle({[&] {
    POINT copy = Centre(ItemRectangle(menu_, 1));
    kwtesting::MoveMouse(copy.x, copy.y);
    kwtesting::ReleaseMouseButton(copy.x, copy.y, MouseButton::Right);
    return true;
  }});
  kwtesting::PumpMessages();
  EXPECT_EQ(contextChoice, 2001);
}

TEST_F(PopupMenuTest, OneMenuAtATimeAndNoneThatNothingCouldClose) {
  // Nothing could close it (no idle handler acting, no timer): it is cancelled at once.
  EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 300, 200, 0, window_, nullptr), 0);
  EXPECT_TRUE(TrackPopupMenu(menu_, 0, 300, 200, 0, window_, nullptr)) << "a cancel is no failure";
  EXPECT_TRUE(MenuWindows().empty());
  // A second menu cannot open while one is in use.
  BOOL nested = TRUE;
  WhenIdle({[&] {
    nested = TrackPopupMenu(more_, 0, 10, 10, 0, window_, nullptr);
    kwtesting::PressKey(VK_ESCAPE);
    return true;
  }});
  TrackPopupMenu(menu_, 0, 300, 200, 0, window_, nullptr);
  EXPECT_FALSE(nested);
  // Nor without a menu or an owner of the thread.
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x7777), 0, 0, 0, 0, window_, nullptr));
  EXPECT_FALSE(TrackPopupMenu(menu_, 0, 0, 0, 0, nullptr, nullptr));
}

}  // namespace
