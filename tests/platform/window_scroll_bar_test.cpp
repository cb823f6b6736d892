// The standard scroll bars of windows: the room they take from the client area, hit testing,
// the scroll functions on SB_HORZ and SB_VERT with the bars' showing and hiding, and arrow,
// page and thumb use reported to the window itself.
#include <functional>

#include "tests/platform/scroll_control_test_support.h"

namespace {

using namespace scrolltest;
using kwtesting::ScrollBarPart;

// What a window heard of its own bars: the scroll messages, with what GetScrollInfo told while
// each was handled, and the pointer messages of its client area.
struct BarReport {
  // WM_VSCROLL or WM_HSCROLL; BarOwnerProcedure pushes a report only for these two messages.
  UINT message;
  // The low word of wParam, one of the SB_ codes.
  int code;
  int position;  // the message's position word
  // The lParam as received; the tests expect 0 for the window's own bars.
  LPARAM from;
  // nTrackPos read by GetScrollInfo before the window reacted, so during a drag it shows where the
  // thumb is being tracked.
  int trackPosition;
  // nPos read at the same moment, before Follow can move it.
  int barPosition;
};

// A function-local static is shared by the window procedure, which has no test object, and by the
// tests; SetUp empties it before each test.
std::vector<BarReport>& BarReports() {
  static std::vector<BarReport> reports;
  return reports;
}

// The pointer and timer messages that reached the window's procedure.
std::vector<UINT>& PointerAndTimerMessages() {
  static std::vector<UINT> messages;
  return messages;
}

// The client sizes of the WM_SIZE messages the window heard.
std::vector<LPARAM>& Sizes() {
  static std::vector<LPARAM> sizes;
  return sizes;
}

// Whether the window moves its bar's position as the codes ask, as an application does.
bool& FollowCodes() {
  // Off by default, so the window only reports and its bars keep their positions, which the arrow
  // and page test relies on when it expects 40 after each click.
  static bool follow = false;
  return follow;
}

// Works out the position a code asks for from the bar's current state, e.g. nPos 40 with nPage 20
// and SB_PAGEDOWN gives 60. SB_THUMBPOSITION, SB_ENDSCROLL and other codes return without moving
// anything, so after a drag the position is the last SB_THUMBTRACK target.
void Follow(HWND window, int bar, int code, int position) {
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window, bar, &info);
  int target = info.nPos;
  switch (code) {
    case SB_LINEUP:
      target--;
      break;
    case SB_LINEDOWN:
      target++;
      break;
    case SB_PAGEUP:
      target -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      target += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
      target = position;
      break;
    default:
      return;
  }
  // SetScrollPos clamps the target to the bar's range, as the step test shows when -3 becomes 0,
  // so Follow needs no bounds of its own.
  SetScrollPos(window, bar, target, TRUE);
}

LRESULT CALLBACK BarOwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL || message == WM_HSCROLL) {
    int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    // Read before the report is stored, so the report holds what the bar said while the message
    // was being handled.
    GetScrollInfo(window, bar, &info);
    int code = LOWORD(wParam);
    // The high word is read as a signed 16-bit value, so 0xFFFF becomes -1 rather than 65535.
    int position = static_cast<int16_t>(HIWORD(wParam));
    BarReports().push_back({message, code, position, lParam, info.nTrackPos, info.nPos});
    if (FollowCodes()) Follow(window, bar, code, position);
    // Scroll messages are answered here and never reach DefWindowProcA.
    return 0;
  }
  // The range covers client-area mouse messages only; the WM_NC messages of clicks on a bar are
  // not recorded, so an empty list means the bar kept the pointer to itself.
  if ((message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_TIMER)
    PointerAndTimerMessages().push_back(message);
  // WM_SIZE packs the client width into the low word and the height into the high word of lParam.
  if (message == WM_SIZE) Sizes().push_back(lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowScrollBarTest : public ScrollControlTest {
 protected:
  // Registers the owner class and resets the shared statics, which would otherwise carry one
  // test's reports into the next.
  void SetUp() override {
    ScrollControlTest::SetUp();
    // The brush is a system colour index plus one, the Windows form for a class background taken
    // from a system colour.
    RegisterExtraClass("KWTestBarOwner", BarOwnerProcedure, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    BarReports().clear();
    PointerAndTimerMessages().clear();
    Sizes().clear();
    FollowCodes() = false;
  }

  // WS_VISIBLE is always added. The default 240-pixel height is what the drag test's thumb
  // geometry is computed from.
  HWND CreateOwner(DWORD style, DWORD exStyle = 0, int x = 60, int y = 60, int width = 300, int height = 240) {
    HWND window = CreateWindowExA(exStyle, "KWTestBarOwner", "Bars", WS_VISIBLE | style, x, y, width, height, nullptr,
                                  nullptr, nullptr, nullptr);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can be used only in functions
    // that return void.
    EXPECT_NE(window, nullptr);
    return window;
  }

  static DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

  // Client rectangles start at 0,0, so right and bottom are the client width and height.
  static RECT Client(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return client;
  }

  // WM_NCHITTEST takes screen coordinates packed into lParam and answers an HT code.
  static int HitAt(HWND window, POINT screen) {
    return static_cast<int>(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
  }

  static std::vector<int> BarCodes() {
    std::vector<int> codes;
    for (const BarReport& report : BarReports()) codes.push_back(report.code);
    return codes;
  }
};

TEST_F(WindowScrollBarTest, BarsTakeTheirRoomFromTheClientAreaAndAnswerHitTests) {
  // One metric serves both bars; the assertion below makes the same number right for the
  // horizontal one.
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_EQ(GetSystemMetrics(SM_CYHSCROLL), bar);
  const struct {
    const char* name;
    DWORD style;
    DWORD exStyle;
  } cases[] = {
      {"no bars", WS_OVERLAPPEDWINDOW, 0},
      {"vertical", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0},
      {"horizontal", WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0},
      {"both, with a client edge", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE},
      {"both on a dialog frame", WS_POPUP | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    bool vertical = row.style & WS_VSCROLL;
    bool horizontal = row.style & WS_HSCROLL;
    // AdjustWindowRectEx leaves the bars out: the window takes their room on top of it.
    RECT wanted = {0, 0, 200, 120};
    RECT outer = wanted;
    ASSERT_TRUE(AdjustWindowRectEx(&outer, row.style, FALSE, row.exStyle));
    // With a 200x120 client and a vertical bar, the window is made one bar width wider than
    // AdjustWindowRectEx asked for.
    outer.right += vertical ? bar : 0;
    outer.bottom += horizontal ? bar : 0;
    // outer.left and outer.top are the negative frame widths, so placing the window at 100 plus
    // them puts the client origin at screen 100,100.
    HWND window = CreateOwner(row.style, row.exStyle, 100 + outer.left, 100 + outer.top, outer.right - outer.left,
                              outer.bottom - outer.top);
    RECT client = Client(window);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
    POINT origin = kwtesting::ScreenPoint(window, 0, 0);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 100);
    // x 299 is the last client column and x 300 the first one past it, which is the vertical bar
    // when there is one and the frame otherwise.
    EXPECT_EQ(HitAt(window, {100 + 199, 100 + 60}), HTCLIENT);
    EXPECT_EQ(HitAt(window, {100 + 200, 100 + 60}), vertical ? HTVSCROLL : HTBORDER);
    // y 220 is the first row below the 120-row client.
    EXPECT_EQ(HitAt(window, {100 + 100, 100 + 120}), horizontal ? HTHSCROLL : HTBORDER);
    if (vertical && horizontal) {
      // The point 305,225 lies in the square where both bars' room overlaps; WS_OVERLAPPEDWINDOW
      // includes WS_THICKFRAME and answers HTSIZE there, while the dialog frame answers HTBORDER.
      EXPECT_EQ(HitAt(window, {100 + 205, 100 + 125}), (row.style & WS_THICKFRAME) ? HTSIZE : HTBORDER)
          << "the corner between the bars";
    }
    if (vertical) {
      // The bar belongs to the window's non-client area, so a point on it finds the window itself.
      EXPECT_EQ(WindowFromPoint({100 + 205, 100 + 60}), window);
    }
    DestroyWindow(window);
  }
}

// Each step acts on a window created with a vertical bar and no horizontal one, and tells
// what the bar then is.
TEST_F(WindowScrollBarTest, ScrollInfoOnWindowBarsShowsAndHidesThem) {
  HWND window = CreateOwner(WS_POPUP | WS_BORDER | WS_VSCROLL);
  // The window starts with its vertical bar shown, so adding one bar width gives the client width
  // with no vertical bar.
  const int fullWidth = Client(window).right + GetSystemMetrics(SM_CXVSCROLL);
  struct Step {
    const char* name;
    std::function<void()> act;
    int bar;
    bool shown;
    int minimum, maximum;
    UINT page;
    int position;
  };
  // Returns SetScrollInfo's answer, the bar's position after the call.
  auto info = [&](int bar, UINT mask, int minimum, int maximum, UINT page, int position) {
    SCROLLINFO record = {sizeof record, mask, minimum, maximum, page, position, 0};
    return SetScrollInfo(window, bar, &record, TRUE);
  };
  // Expected positions follow from the largest position, maximum minus page plus one: 0 to 49 with
  // a page of 10 allows at most 40, so asking for 45 gives 40. A range of 0 to 9 with a page of 10
  // has nothing to scroll and hides the bar.
  const Step steps[] = {
      {"a new window's bar has the range 0 to 100", [] {}, SB_VERT, true, 0, 100, 0, 0},
      {"a range, a page and a position", [&] { EXPECT_EQ(info(SB_VERT, SIF_ALL, 0, 49, 10, 45), 40); }, SB_VERT,
       true, 0, 49, 10, 40},
      {"SetScrollPos answers the previous position and clamps",
       [&] { EXPECT_EQ(SetScrollPos(window, SB_VERT, -3, TRUE), 40); }, SB_VERT, true, 0, 49, 10, 0},
      {"a page that shows everything hides the bar", [&] { info(SB_VERT, SIF_PAGE | SIF_RANGE, 0, 9, 10, 0); },
       SB_VERT, false, 0, 9, 10, 0},
      {"something to scroll shows it again", [&] { SetScrollRange(window, SB_VERT, 0, 30, TRUE); }, SB_VERT, true, 0,
       30, 10, 0},
      {"asked to, a bar with nothing to scroll stays, disabled",
       [&] { info(SB_VERT, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0); }, SB_VERT, true, 0, 0, 1, 0},
      {"ShowScrollBar hides it and keeps its record", [&] { EXPECT_TRUE(ShowScrollBar(window, SB_VERT, FALSE)); },
       SB_VERT, false, 0, 0, 1, 0},
      {"setting a bar the window never had shows it",
       [&] { EXPECT_EQ(info(SB_HORZ, SIF_RANGE | SIF_POS, 0, 300, 0, 120), 120); }, SB_HORZ, true, 0, 300, 0, 120},
      {"an empty range hides it", [&] { SetScrollRange(window, SB_HORZ, 5, 5, TRUE); }, SB_HORZ, false, 5, 5, 0, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Received().clear();
    step.act();
    DWORD bit = step.bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    EXPECT_EQ((Style(window) & bit) != 0, step.shown);
    // Seeded with values a working call never leaves, so any field GetScrollInfo failed to fill
    // fails its check.
    SCROLLINFO read = {sizeof read, SIF_ALL, -1, -1, 99, -1, -1};
    ASSERT_TRUE(GetScrollInfo(window, step.bar, &read));
    EXPECT_EQ(read.nMin, step.minimum);
    EXPECT_EQ(read.nMax, step.maximum);
    EXPECT_EQ(read.nPage, step.page);
    EXPECT_EQ(read.nPos, step.position);
    // Outside a drag the track position equals the position.
    EXPECT_EQ(read.nTrackPos, step.position);
    EXPECT_EQ(GetScrollPos(window, step.bar), step.position);
    // The client area follows the bars shown.
    RECT client = Client(window);
    bool vertical = Style(window) & WS_VSCROLL;
    EXPECT_EQ(client.right, fullWidth - (vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0));
    RECT thumb;
    // The largest position a thumb can reach: 0 to 30 with a page of 10 gives 21, 0 to 100 with no
    // page gives 100, 0 to 0 with a page of 1 gives 0.
    int highest = step.maximum - (step.page > 0 ? static_cast<int>(step.page) - 1 : 0);
    // A thumb exists only on a shown bar whose largest position lies above its minimum.
    bool scrollable = step.shown && highest > step.minimum;
    EXPECT_EQ(kwtesting::ScrollBarPartRectangle(window, step.bar, ScrollBarPart::Thumb, &thumb), scrollable);
  }
  // A window without bars has nothing to read until one is set.
  HWND plain = CreateOwner(WS_POPUP);
  SCROLLINFO read = {sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &read));
  int minimum = -1, maximum = -1;
  // The call fails yet still writes zeros over the -1 seeds.
  EXPECT_FALSE(GetScrollRange(plain, SB_HORZ, &minimum, &maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  EXPECT_EQ(GetScrollPos(plain, SB_VERT), 0);
  EXPECT_FALSE(GetScrollInfo(plain, SB_CTL, &read)) << "not a scroll bar control";
}

TEST_F(WindowScrollBarTest, ShowingABarTellsTheWindowItsNewClientSize) {
  HWND window = CreateOwner(WS_POPUP);
  RECT before = Client(window);
  // SB_BOTH sets both style bits and takes both bars' room from the client area.
  ASSERT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE));
  EXPECT_EQ(Style(window) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
  RECT after = Client(window);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
  ASSERT_FALSE(Sizes().empty());
  // The last WM_SIZE carries the new client size, width in the low word.
  EXPECT_EQ(Sizes().back(), MAKELPARAM(after.right, after.bottom));
  Sizes().clear();
  // Showing bars that are already shown still succeeds, but no WM_SIZE follows.
  EXPECT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE)) << "shown already: nothing changes";
  EXPECT_TRUE(Sizes().empty());
  // Enabling answers whether anything changed.
  EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
  EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH)) << "already so";
  EXPECT_TRUE(EnableScrollBar(window, SB_BOTH, ESB_ENABLE_BOTH));
  EXPECT_FALSE(EnableScrollBar(window, SB_BOTH, 7)) << "no such arrow flags";
}

TEST_F(WindowScrollBarTest, ArrowsAndPageAreasReportToTheWindowItself) {
  HWND window = CreateOwner(WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL);
  for (int bar : {SB_VERT, SB_HORZ}) {
    // Range 0 to 100 with a page of 20 and position 40 leaves room on both sides, so both arrows
    // and both page areas exist.
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 100, 20, 40, 0};
    SetScrollInfo(window, bar, &info, TRUE);
  }
  // Lets pending messages be handled before the part rectangles are measured and clicked.
  kwtesting::PumpMessages();
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCOPED_TRACE(bar == SB_VERT ? "vertical" : "horizontal");
    const struct {
      ScrollBarPart part;
      int code;
    } parts[] = {{ScrollBarPart::LineUp, SB_LINEUP},
                 {ScrollBarPart::LineDown, SB_LINEDOWN},
                 {ScrollBarPart::PageUp, SB_PAGEUP},
                 {ScrollBarPart::PageDown, SB_PAGEDOWN}};
    for (const auto& row : parts) {
      BarReports().clear();
      PointerAndTimerMessages().clear();
      RECT area;
      ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(window, bar, row.part, &area));
      ClickCentre(area);
      // Each click gives exactly its own code and then SB_ENDSCROLL on release.
      EXPECT_EQ(BarCodes(), (std::vector<int>{row.code, SB_ENDSCROLL}));
      for (const BarReport& report : BarReports()) {
        EXPECT_EQ(report.message, bar == SB_VERT ? UINT{WM_VSCROLL} : UINT{WM_HSCROLL});
        EXPECT_EQ(report.from, 0) << "a window's own bar sends no control handle";
      }
      // FollowCodes is off here, so only the window could have moved it.
      EXPECT_EQ(GetScrollPos(window, bar), 40) << "the window moves the position, not the bar";
      EXPECT_TRUE(PointerAndTimerMessages().empty()) << "the bar took the pointer";
      EXPECT_EQ(GetCapture(), nullptr);
    }
  }
  // A disabled arrow takes no click; the other still does.
  ASSERT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_UP));
  for (ScrollBarPart part : {ScrollBarPart::LineUp, ScrollBarPart::LineDown}) {
    BarReports().clear();
    RECT area;
    ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(window, SB_VERT, part, &area));
    ClickCentre(area);
    // A click on the disabled arrow reports nothing; the working one reports its code and
    // SB_ENDSCROLL, two reports.
    EXPECT_EQ(BarCodes().size(), part == ScrollBarPart::LineUp ? 0u : 2u);
  }
  // Both disabled: no thumb and no page areas.
  ASSERT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
  RECT thumb;
  EXPECT_FALSE(kwtesting::ScrollBarPartRectangle(window, SB_VERT, ScrollBarPart::Thumb, &thumb));
}

TEST_F(WindowScrollBarTest, ADraggedThumbTracksAndTheWindowScrollsAlong) {
  // The vertical bar of a 240-pixel window with a border: 238 long, a track of 206 between the
  // arrows; a page of 50 in 0..249 makes the thumb 41 long, leaving 165 pixels for 200 positions.
  HWND window = CreateOwner(WS_POPUP | WS_BORDER | WS_VSCROLL);
  // Range 0 to 249 with a page of 50 allows positions 0 to 200.
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 249, 50, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  // The window now follows each SB_THUMBTRACK, so the bar's position moves during the drag.
  FollowCodes() = true;
  kwtesting::PumpMessages();
  RECT thumb;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(window, SB_VERT, ScrollBarPart::Thumb, &thumb));
  EXPECT_EQ(thumb.bottom - thumb.top, 41);
  POINT grab = Centre(thumb);
  // Drags down by 82 pixels, half of the 165 the thumb can travel.
  kwtesting::Drag(grab.x, grab.y, grab.x, grab.y + 165 / 2, kwtesting::NoModifier, 3);
  kwtesting::PumpMessages();
  std::vector<int> codes = BarCodes();
  // At least one SB_THUMBTRACK, then SB_THUMBPOSITION, then SB_ENDSCROLL.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  int last = -1;
  for (const BarReport& report : BarReports())
    if (report.code == SB_THUMBTRACK) {
      // The drag only moves down, so each tracked position is above the previous one.
      EXPECT_GT(report.position, last);
      EXPECT_EQ(report.trackPosition, report.position) << "GetScrollInfo tells the track position";
      last = report.position;
    }
  // 82 of 165 pixels over 200 positions gives about 99.4, hence 100 within 1.
  EXPECT_NEAR(last, 100, 1) << "half the room is half the positions";
  // The second-to-last report is SB_THUMBPOSITION, which repeats the last tracked position.
  EXPECT_EQ(BarReports()[BarReports().size() - 2].position, last);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), last) << "moved by the window as the thumb went";
  EXPECT_TRUE(PointerAndTimerMessages().empty());
  EXPECT_EQ(GetCapture(), nullptr);
  // The thumb is drawn where the window put the position.
  RECT moved;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(window, SB_VERT, ScrollBarPart::Thumb, &moved));
  // Allows 2 pixels of rounding between positions and pixels.
  EXPECT_NEAR(moved.top - thumb.top, 165 / 2, 2);
}

TEST_F(WindowScrollBarTest, AHeldArrowRepeatsWithoutTimerMessagesToTheWindow) {
  HWND window = CreateOwner(WS_POPUP | WS_HSCROLL);
  // A range with no page, so the thumb and both arrows can be measured.
  SetScrollRange(window, SB_HORZ, 0, 100, TRUE);
  RECT arrow;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(window, SB_HORZ, ScrollBarPart::LineDown, &arrow));
  POINT point = Centre(arrow);
  // Pressed and held, not released, so the arrow keeps repeating.
  kwtesting::PressMouseButton(point.x, point.y);
  // Stops once three reports have arrived; the repeats come from the bar itself, since no WM_TIMER
  // reaches the procedure.
  kwtesting::PumpMessages([&] { return BarCodes().size() >= 3; });
  // On a horizontal bar the down arrow reports SB_LINERIGHT.
  EXPECT_EQ(BarCodes(), (std::vector<int>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT}));
  EXPECT_EQ(GetCapture(), window);
  kwtesting::ReleaseMouseButton(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(BarCodes().back(), SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(PointerAndTimerMessages().empty()) << "no mouse or timer message reached the window";
  size_t count = BarCodes().size();
  // Waits and pumps again so any repeat still pending would be seen.
  Sleep(250);
  kwtesting::PumpMessages();
  EXPECT_EQ(BarCodes().size(), count) << "no repeat after the release";
  // A capture taken away ends the use without a thumb report.
  kwtesting::PressMouseButton(point.x, point.y);
  kwtesting::PumpMessages();
  // Takes the capture away while the button is still down.
  ReleaseCapture();
  // Cleared after the press so only what follows the lost capture is checked.
  BarReports().clear();
  kwtesting::MoveMouse(point.x + 1, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(BarCodes(), std::vector<int>{SB_ENDSCROLL});
  // Releases the button so no press stays held into later tests.
  kwtesting::ReleaseMouseButton(point.x + 1, point.y);
  kwtesting::PumpMessages();
}

}  // namespace
