// Scrolling the edit controls: the standard bars kept in step with the text, and scrolling by
// the bars, the scroll messages, EM_LINESCROLL and the mouse wheel.
#include <functional>
#include <string>
#include <utility>

#include "tests/platform/edit_test_support.h"

namespace {

using namespace edittest;
using kwtesting::ScrollBarPart;

constexpr DWORD MultiLine = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;

class EditScrollingTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_NE(LoadLibraryA("RICHED32.DLL"), nullptr);
  }

  void TearDown() override {
    SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    EditTest::TearDown();
  }

  HWND CreateField(const char* className, DWORD style, const std::string& text = "", int x = 10, int width = 200) {
    return CreateControl(className, style, text.c_str(), x, 10, width, 100);
  }

  // "line 1" to "line <count>", one a line.
  static std::string Numbered(int from, int count) {
    std::string text;
    for (int line = from; line < from + count; line++) {
      if (!text.empty()) text += "\r\n";
      text += "line " + std::to_string(line);
    }
    return text;
  }

  static SCROLLINFO Bar(HWND control, int bar = SB_VERT) {
    SCROLLINFO info = {sizeof info, SIF_ALL, -1, -1, 0, -1, -1};
    EXPECT_TRUE(GetScrollInfo(control, bar, &info));
    return info;
  }

  static int FirstLine(HWND control) { return static_cast<int>(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0)); }
  static int LineCount(HWND control) { return static_cast<int>(SendMessageA(control, EM_GETLINECOUNT, 0, 0)); }
  static bool Shows(HWND control, DWORD bar) { return (GetWindowLongA(control, GWL_STYLE) & bar) != 0; }

  static void ClickBarPart(HWND control, ScrollBarPart part, int bar = SB_VERT) {
    RECT area;
    ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(control, bar, part, &area));
    kwtesting::Click((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    kwtesting::PumpMessages();
  }
};

// A plain field always shows its bar, disabled while everything fits; a rich one shows it only
// while there is something to scroll, and its text area narrows by the bar then.
TEST_F(EditScrollingTest, TheVerticalBarFollowsTheLinesTyped) {
  for (const char* className : {"EDIT", "RichEdit"}) {
    SCOPED_TRACE(className);
    bool rich = className[0] == 'R';
    HWND field = CreateField(className, MultiLine);
    ASSERT_NE(field, nullptr);
    RECT client;
    GetClientRect(field, &client);
    EXPECT_EQ(Shows(field, WS_VSCROLL), !rich);
    EXPECT_EQ(client.right, 200 - 4 - (rich ? 0 : GetSystemMetrics(SM_CXVSCROLL)));
    RECT thumb;
    EXPECT_FALSE(kwtesting::ScrollBarPartRectangle(field, SB_VERT, ScrollBarPart::Thumb, &thumb));
    SetFocus(field);
    UINT fullPage = 0;
    for (int typed = 1; typed <= 12; typed++) {
      SCOPED_TRACE("after line " + std::to_string(typed));
      Run({Type("line " + std::to_string(typed)), Press(VK_RETURN)});
      int lines = LineCount(field);
      ASSERT_EQ(lines, typed + 1) << "the caret's empty line after the last break";
      SCROLLINFO info = Bar(field);
      EXPECT_EQ(info.nMin, 0);
      EXPECT_EQ(info.nMax, lines - 1);
      EXPECT_EQ(info.nPos, FirstLine(field));
      // The page is the lines shown; the view keeps the caret's last line at the bottom.
      if (static_cast<UINT>(lines) > info.nPage) {
        if (fullPage == 0) fullPage = info.nPage;
        EXPECT_EQ(info.nPage, fullPage) << "as many lines as the field shows";
        EXPECT_EQ(FirstLine(field), lines - static_cast<int>(info.nPage));
      } else {
        EXPECT_EQ(FirstLine(field), 0);
      }
      EXPECT_EQ(Shows(field, WS_VSCROLL), !rich || static_cast<UINT>(lines) > info.nPage);
    }
    EXPECT_GE(fullPage, 4u);
    EXPECT_TRUE(kwtesting::ScrollBarPartRectangle(field, SB_VERT, ScrollBarPart::Thumb, &thumb));
    GetClientRect(field, &client);
    EXPECT_EQ(client.right, 200 - 4 - GetSystemMetrics(SM_CXVSCROLL));
    // Emptied, the field scrolls back and a rich one hides its bar again.
    SetWindowTextA(field, "");
    kwtesting::PumpMessages();
    EXPECT_EQ(FirstLine(field), 0);
    EXPECT_EQ(Shows(field, WS_VSCROLL), !rich);
    DestroyWindow(field);
  }
}

// Scrolled by its bar or by messages, the field shows the lines from its first visible one, as
// a field holding only those lines does; the caret stays where it was.
TEST_F(EditScrollingTest, TheBarAndTheScrollMessagesMoveTheView) {
  HWND field = CreateField("EDIT", MultiLine, Numbered(1, 30));
  kwtesting::PumpMessages();
  SCROLLINFO info = Bar(field);
  const int page = static_cast<int>(info.nPage);
  const int highest = 30 - page;
  ASSERT_GT(page, 2);
  ASSERT_EQ(info.nMax, 29);
  auto send = [&](UINT message, WPARAM wParam, LPARAM lParam = 0) { SendMessageA(field, message, wParam, lParam); };
  const struct {
    const char* name;
    std::function<void()> act;
    int expected;
  } steps[] = {
      {"the lower arrow", [&] { ClickBarPart(field, ScrollBarPart::LineDown); }, 1},
      {"the page below the thumb", [&] { ClickBarPart(field, ScrollBarPart::PageDown); }, 1 + page},
      {"SB_BOTTOM", [&] { send(WM_VSCROLL, SB_BOTTOM); }, highest},
      {"the upper arrow", [&] { ClickBarPart(field, ScrollBarPart::LineUp); }, highest - 1},
      {"SB_TOP", [&] { send(WM_VSCROLL, SB_TOP); }, 0},
      {"SB_THUMBPOSITION", [&] { send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7)); }, 7},
      {"EM_LINESCROLL down", [&] { EXPECT_TRUE(SendMessageA(field, EM_LINESCROLL, 0, 4)); }, 11},
      {"EM_LINESCROLL past the top", [&] { send(EM_LINESCROLL, 0, -100); }, 0},
      {"EM_LINESCROLL past the end", [&] { send(EM_LINESCROLL, 0, 100); }, highest},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Notifications().clear();
    step.act();
    kwtesting::PumpMessages();
    EXPECT_EQ(FirstLine(field), step.expected);
    EXPECT_EQ(GetScrollPos(field, SB_VERT), step.expected);
    EXPECT_EQ(Selection(field), std::make_pair(DWORD{0}, DWORD{0})) << "scrolling leaves the caret";
  }
  // The thumb dragged to the top scrolls as it goes.
  RECT thumb;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(field, SB_VERT, ScrollBarPart::Thumb, &thumb));
  int x = (thumb.left + thumb.right) / 2;
  kwtesting::Drag(x, thumb.top + 2, x, thumb.top - 200);
  kwtesting::PumpMessages();
  EXPECT_EQ(FirstLine(field), 0);
  EXPECT_EQ(GetScrollPos(field, SB_VERT), 0);
  // A plain field tells its parent when the user scrolls it.
  Notifications().clear();
  ClickBarPart(field, ScrollBarPart::LineDown);
  EXPECT_EQ(Codes(field), std::vector<UINT>{EN_VSCROLL});

  // Drawn from line 12 on, it looks as a field whose text starts there.
  send(EM_LINESCROLL, 0, 10);
  ASSERT_EQ(FirstLine(field), 11);
  HWND shorter = CreateField("EDIT", MultiLine, Numbered(12, 19), 220);
  kwtesting::PumpMessages();
  EXPECT_EQ(Pixels(field), Pixels(shorter));
}

TEST_F(EditScrollingTest, TheWheelScrollsLinesByNotchesAndPartsAddUp) {
  HWND field = CreateField("RichEdit", MultiLine, Numbered(1, 40));
  SetFocus(field);
  SendMessageA(field, EM_LINESCROLL, 0, 10);
  kwtesting::PumpMessages();
  const int page = static_cast<int>(Bar(field).nPage);
  POINT over = kwtesting::ScreenPoint(field, 20, 20);
  const struct {
    int delta;
    UINT linesANotch;
    int expected;
  } turns[] = {
      {-WHEEL_DELTA, 3, 13},          // towards the user: later lines
      {-WHEEL_DELTA / 2, 3, 13},      // half a notch: not yet
      {-WHEEL_DELTA / 2, 3, 16},      // the other half
      {WHEEL_DELTA / 2, 3, 16},       // half a notch back
      {-WHEEL_DELTA / 2, 3, 16},      // turning the other way starts afresh
      {2 * WHEEL_DELTA, 3, 10},       // away from the user: earlier lines
      {-WHEEL_DELTA, 1, 11},          // the setting of lines a notch
      {-WHEEL_DELTA, WHEEL_PAGESCROLL, 11 + page},
      {WHEEL_DELTA, 0, 11 + page},    // no scrolling at all
  };
  for (const auto& turn : turns) {
    SCOPED_TRACE(std::to_string(turn.delta) + " with " + std::to_string(turn.linesANotch) + " lines a notch");
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, turn.linesANotch, nullptr, 0));
    UINT setting = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &setting, 0));
    EXPECT_EQ(setting, turn.linesANotch);
    Notifications().clear();
    kwtesting::TurnMouseWheel(over.x, over.y, turn.delta);
    kwtesting::PumpMessages();
    EXPECT_EQ(FirstLine(field), turn.expected);
    EXPECT_EQ(GetScrollPos(field, SB_VERT), turn.expected);
    EXPECT_TRUE(Notifications().empty()) << "a handled wheel goes no further";
  }
  // With Control the wheel is the parent's; so it is for a single-line field.
  SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
  HWND single = CreateField("EDIT", ES_AUTOHSCROLL, "one line", 220);
  for (HWND focus : {field, single}) {
    SetFocus(focus);
    Notifications().clear();
    const unsigned modifiers = focus == field ? kwtesting::ControlKey : kwtesting::NoModifier;
    kwtesting::TurnMouseWheel(over.x, over.y, -WHEEL_DELTA, modifiers);
    kwtesting::PumpMessages();
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].message, static_cast<UINT>(WM_MOUSEWHEEL));
    EXPECT_EQ(static_cast<int>(Notifications()[0].code), -WHEEL_DELTA);
  }
  EXPECT_EQ(FirstLine(field), 11 + page);
}

TEST_F(EditScrollingTest, AHorizontalBarFollowsTheWidestLine) {
  HWND field = CreateField("EDIT", ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL,
                           "short\r\nA line much wider than the field is, so that it scrolls across");
  kwtesting::PumpMessages();
  SCROLLINFO info = Bar(field, SB_HORZ);
  RECT client;
  GetClientRect(field, &client);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_GT(info.nMax, client.right + 100) << "the text's width in pixels";
  EXPECT_EQ(static_cast<int>(info.nPage), client.right - 4) << "the text area's width";
  const int highest = info.nMax - static_cast<int>(info.nPage) + 1;
  ClickBarPart(field, ScrollBarPart::LineDown, SB_HORZ);
  int step = GetScrollPos(field, SB_HORZ);
  EXPECT_GT(step, 2) << "a character's width";
  EXPECT_LT(step, 12);
  SendMessageA(field, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(GetScrollPos(field, SB_HORZ), highest);
  // A key brings the caret back into view, even one that leaves it where it is.
  SetFocus(field);
  Run({Press(VK_HOME, kwtesting::ControlKey)});
  EXPECT_EQ(GetScrollPos(field, SB_HORZ), 0);
  // A single-line field tells its first visible character.
  HWND single = CreateField("EDIT", ES_AUTOHSCROLL, "", 220, 60);
  SetFocus(single);
  Run({Type("a good many characters typed")});
  int first = FirstLine(single);
  EXPECT_GT(first, 5);
  Run({Press(VK_HOME)});
  EXPECT_EQ(FirstLine(single), 0);
}

}  // namespace
