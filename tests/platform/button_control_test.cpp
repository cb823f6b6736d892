#include "tests/platform/standard_control_test_support.h"

namespace {

using namespace controltest;

class ButtonTest : public StandardControlTest {};

// A press and a release make a click only when both happen over the button: the button is down
// while the cursor is over it and comes up when it leaves.
TEST_F(ButtonTest, ClickedOnlyWhenReleasedInside) {
  struct Case {
    const char* name;
    std::vector<POINT> path;  // client points: the press, the moves, the release
    bool clicked;
  };
  const Case cases[] = {
      {"inside", {{50, 12}, {50, 12}}, true},
      {"left", {{50, 12}, {150, 12}}, false},
      {"left and back", {{50, 12}, {150, 12}, {20, 5}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND button = Button(BS_PUSHBUTTON);
    Notifications().clear();
    POINT press = kwtesting::ScreenPoint(button, c.path.front().x, c.path.front().y);
    kwtesting::PressMouseButton(press.x, press.y);
    kwtesting::PumpMessages();
    EXPECT_TRUE(Send(button, BM_GETSTATE) & BST_PUSHED);
    for (size_t step = 1; step < c.path.size(); step++) {
      POINT point = kwtesting::ScreenPoint(button, c.path[step].x, c.path[step].y);
      kwtesting::MoveMouse(point.x, point.y);
    }
    POINT release = kwtesting::ScreenPoint(button, c.path.back().x, c.path.back().y);
    kwtesting::ReleaseMouseButton(release.x, release.y);
    kwtesting::PumpMessages();
    EXPECT_EQ(Codes(button) == std::vector<UINT>{BN_CLICKED}, c.clicked);
    EXPECT_FALSE(Send(button, BM_GETSTATE) & BST_PUSHED);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(button);
  }
}

// A click focuses the button; with BS_NOTIFY the parent hears of the focus before the click.
TEST_F(ButtonTest, AClickFocusesAndNotifyButtonsReportTheFocus) {
  HWND plain = Button(BS_PUSHBUTTON, "Plain", {10, 10, 110, 34});
  HWND notifying = Button(BS_CHECKBOX | BS_NOTIFY, "Notify", {10, 40, 110, 64});
  ClickAt(plain, 20, 10);
  EXPECT_EQ(GetFocus(), plain);
  EXPECT_EQ(Codes(plain), std::vector<UINT>{BN_CLICKED});
  ClickAt(notifying, 20, 10);
  EXPECT_EQ(GetFocus(), notifying);
  EXPECT_EQ(Codes(notifying), (std::vector<UINT>{BN_SETFOCUS, BN_CLICKED}));
  SetFocus(plain);
  EXPECT_EQ(Codes(notifying), (std::vector<UINT>{BN_SETFOCUS, BN_CLICKED, BN_KILLFOCUS}));
  EXPECT_FALSE(Send(notifying, BM_GETSTATE) & BST_FOCUS);
}

// Check boxes and radio buttons report the click and leave their check to the parent; a push
// button has no check at all.
TEST_F(ButtonTest, ChecksChangeOnlyWhenTold) {
  const struct {
    DWORD style;
    LRESULT afterSet;
  } kinds[] = {{BS_CHECKBOX, BST_CHECKED}, {BS_RADIOBUTTON, BST_CHECKED}, {BS_PUSHBUTTON, BST_UNCHECKED}};
  for (const auto& kind : kinds) {
    HWND button = Button(kind.style);
    Notifications().clear();
    ClickAt(button, 5, 12);
    EXPECT_EQ(Codes(button), std::vector<UINT>{BN_CLICKED});
    EXPECT_EQ(Send(button, BM_GETCHECK), BST_UNCHECKED);
    Send(button, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(Send(button, BM_GETCHECK), kind.afterSet);
    ClickAt(button, 5, 12);
    EXPECT_EQ(Send(button, BM_GETCHECK), kind.afterSet);
    DestroyWindow(button);
  }
}

// Space pressed and released on the focused button clicks it; other keys do nothing.
TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
  HWND button = Button(BS_RADIOBUTTON);
  SetFocus(button);
  Key(VK_RETURN);
  Key('A');
  EXPECT_TRUE(Codes(button).empty());
  kwtesting::PressKeyDown(VK_SPACE);
  kwtesting::PumpMessages();
  EXPECT_TRUE(Send(button, BM_GETSTATE) & BST_PUSHED);
  EXPECT_TRUE(Codes(button).empty());
  kwtesting::ReleaseKey(VK_SPACE);
  kwtesting::PumpMessages();
  EXPECT_EQ(Codes(button), std::vector<UINT>{BN_CLICKED});
}

// A group box on top of a button lets the click through to the button and never takes focus.
TEST_F(ButtonTest, AGroupBoxTakesNoClicks) {
  HWND beneath = Button(BS_PUSHBUTTON, "Beneath", {20, 30, 120, 54});
  HWND group = Button(BS_GROUPBOX, "Group", {10, 10, 200, 100});
  SetFocus(nullptr);
  ClickAt(group, 30, 30);  // over the button
  EXPECT_EQ(Codes(beneath), std::vector<UINT>{BN_CLICKED});
  EXPECT_EQ(GetFocus(), beneath);
  ClickAt(group, 150, 80);  // over the parent alone
  EXPECT_TRUE(Codes(group).empty());
  EXPECT_EQ(GetFocus(), beneath);
}

// BM_SETSTYLE switches the default look, framed in the window frame colour.
TEST_F(ButtonTest, SetStyleSwitchesTheDefaultLook) {
  HWND button = Button(BS_PUSHBUTTON);
  kwtesting::PumpMessages();
  uint32_t corner = 0;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(button, 0, 0, &corner));
  EXPECT_EQ(corner, PixelOf(GetSysColor(COLOR_3DLIGHT)));
  Send(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  kwtesting::PumpMessages();
  EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  ASSERT_TRUE(kwtesting::ReadWindowPixel(button, 0, 0, &corner));
  EXPECT_EQ(corner, PixelOf(GetSysColor(COLOR_WINDOWFRAME)));
  Send(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  kwtesting::PumpMessages();
  ASSERT_TRUE(kwtesting::ReadWindowPixel(button, 0, 0, &corner));
  EXPECT_EQ(corner, PixelOf(GetSysColor(COLOR_3DLIGHT)));
}

// A disabled button takes no clicks and writes its caption in grey; the font given is the one
// the caption is written in.
TEST_F(ButtonTest, DisabledLookAndFont) {
  HWND button = Button(BS_PUSHBUTTON, "Caption");
  kwtesting::PumpMessages();
  int black = CountPixels(button, PixelOf(GetSysColor(COLOR_BTNTEXT)));
  EXPECT_GT(black, 20);
  EnableWindow(button, FALSE);
  ClickAt(button, 50, 12);
  EXPECT_TRUE(Codes(button).empty());
  EXPECT_GT(CountPixels(button, PixelOf(GetSysColor(COLOR_GRAYTEXT))), 20);
  EnableWindow(button, TRUE);
  HFONT large = CreateFontA(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  Send(button, WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
  kwtesting::PumpMessages();
  EXPECT_EQ(reinterpret_cast<HFONT>(Send(button, WM_GETFONT)), large);
  EXPECT_GT(CountPixels(button, PixelOf(GetSysColor(COLOR_BTNTEXT))), 2 * black);
  DestroyWindow(button);
  DeleteObject(large);
}

}  // namespace
